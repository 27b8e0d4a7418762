/* host/runtime/module_image.c — the module's shared object, as bytes in the
   program, for module_copy.cpp to load a copy of. */
__asm__(".section .rodata\n"
        ".balign 64\n"
        ".globl wex_module_image_begin\n"
        ".hidden wex_module_image_begin\n"
        "wex_module_image_begin:\n"
        ".incbin \"" WEX_MODULE_OBJECT "\"\n"
        ".globl wex_module_image_end\n"
        ".hidden wex_module_image_end\n"
        "wex_module_image_end:\n"
        ".previous\n");
