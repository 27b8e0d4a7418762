# Linux: the module as a static library, the host, the tools and the tests.

add_library(wex_module STATIC ${WEX_MODULE_SOURCES})
target_include_directories(wex_module PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(wex_module PRIVATE ${WEX_WARNINGS})

enable_testing()
# Each folder owns its CMakeLists; the test folders glob their sources.
foreach(dir resources host tests/unit tests/host tests/flight tests/render)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
        add_subdirectory(${dir})
    endif()
endforeach()
