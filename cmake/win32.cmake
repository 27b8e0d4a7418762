# 32-bit Windows: WEX.gau and the programs that test it under Wine.

add_library(wex_module_objects OBJECT ${WEX_MODULE_SOURCES})
target_include_directories(wex_module_objects PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(wex_module_objects PRIVATE ${WEX_WARNINGS} -fno-exceptions -fno-rtti)

add_library(WEX SHARED $<TARGET_OBJECTS:wex_module_objects> ${PROJECT_SOURCE_DIR}/module/WEX.def)
set_target_properties(WEX PROPERTIES PREFIX "" SUFFIX ".gau" OUTPUT_NAME "WEX"
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR} LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
# The runtime is linked in whole, so the DLL needs only Windows' own libraries.
target_link_options(WEX PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--enable-stdcall-fixup)
target_link_libraries(WEX PRIVATE user32)

enable_testing()
# resources: the bitmaps and the resource script; tests/wine: the DLL's own checks;
# tests/winhost: the host core driving WEX.gau; tests/wineres: the resources.
foreach(dir resources tests/wine tests/winhost tests/wineres)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
        add_subdirectory(${dir})
    endif()
endforeach()
