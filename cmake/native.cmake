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
foreach(dir ${WEX_NATIVE_DIRS})
    if(dir STREQUAL "art")
        # The generator's build files apart from the pictures it draws (build/<preset>/art).
        add_subdirectory(art art-generator)
    else()
        add_subdirectory(${dir})
    endif()
endforeach()
