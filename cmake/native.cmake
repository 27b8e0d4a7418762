# Linux: the module as a static library, the host, the tools and the tests.

add_library(wex_module STATIC ${WEX_MODULE_SOURCES})
target_include_directories(wex_module PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(wex_module PRIVATE ${WEX_WARNINGS})

include(cmake/pch.cmake)

enable_testing()
# Each folder owns its CMakeLists; the test folders glob their sources. A folder
# that is missing stops the configure: a build never quietly leaves one out.
# The test folders mirror the rooms (docs/architecture.md, "The tests").
set(WEX_NATIVE_DIRS resources art host
    tests/module tests/resources tests/art
    tests/gauges/airframe tests/gauges/engine tests/gauges/flight tests/gauges/heads tests/gauges/navigation tests/gauges/time
    tests/simulator tests/runtime tests/render tests/workbench tests/view tests/cli
    tests/soak bench)
# The win32 build runs a native build of the art generator alone (art/).
option(WEX_ART_ONLY "Build only the module library and the art generator" OFF)
if(WEX_ART_ONLY)
    set(WEX_NATIVE_DIRS resources art)
elseif(WEX_FUZZ)
    # The harnesses and what they drive; the art is drawn too, as BMP seeds.
    set(WEX_NATIVE_DIRS resources art host fuzz)
endif()
# The same sources once more as a shared object, as the simulator loads the
# DLL: the host gives every Host a copy of its own (host/runtime/module_copy.h),
# so that each starts from the module as loaded, whatever another host in the
# process did to the module's statics. The object's references to its own
# names bind inside it (-Bsymbolic), and it keeps no unique symbols that would
# pin it in the process after dlclose (-fno-gnu-unique). host/runtime's
# wex_module_image carries its bytes inside the programs that link the loader.
if(NOT WEX_ART_ONLY)
    add_library(wex_module_shared SHARED ${WEX_MODULE_SOURCES})
    target_include_directories(wex_module_shared PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(wex_module_shared PRIVATE ${WEX_WARNINGS} $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
    target_link_options(wex_module_shared PRIVATE -Wl,-Bsymbolic)
    set_target_properties(wex_module_shared PROPERTIES OUTPUT_NAME wex_module_copy
        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/module)
    set(WEX_MODULE_OBJECT ${PROJECT_BINARY_DIR}/module/libwex_module_copy.so)
    if(WEX_FUZZ)
        # libFuzzer keeps the coverage counters of every object it has seen and
        # reads them after a copy is let go: the copies keep the checks and
        # leave the coverage to the linked module.
        get_target_property(opts wex_module_shared COMPILE_OPTIONS)
        list(TRANSFORM opts REPLACE "fuzzer-no-link," "")
        set_target_properties(wex_module_shared PROPERTIES COMPILE_OPTIONS "${opts}")
    endif()
endif()
foreach(dir ${WEX_NATIVE_DIRS})
    if(dir STREQUAL "art")
        # The generator's build files apart from the pictures it draws (build/<preset>/art).
        add_subdirectory(art art-generator)
    else()
        add_subdirectory(${dir})
    endif()
endforeach()
