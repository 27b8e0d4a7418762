# tests/support — the test kit the test folders share (tests/support/kit.h).
#   wex_test_kit       frames, registry walkers, recording services, fixture gauges
#   wex_test_pictures  picture probes on the build's art (needs the renderer)
include_guard(GLOBAL)
find_package(GTest REQUIRED)

add_library(wex_test_kit STATIC
    ${CMAKE_CURRENT_LIST_DIR}/frames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/registry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fixture_gauges.cpp)
target_compile_options(wex_test_kit PRIVATE ${WEX_WARNINGS})
wex_test_unity(wex_test_kit)
target_link_libraries(wex_test_kit PUBLIC wex_workbench wex_resources wex_module GTest::gtest)

add_library(wex_test_pictures STATIC ${CMAKE_CURRENT_LIST_DIR}/pictures.cpp)
target_compile_options(wex_test_pictures PRIVATE ${WEX_WARNINGS})
wex_test_unity(wex_test_pictures)
target_link_libraries(wex_test_pictures PUBLIC wex_test_kit wex_render wex_art wex_art_files)

# A test folder's executable: every .cpp of the calling folder, linked with the
# kit library named (and gtest_main), its tests discovered with the remaining
# arguments passed to gtest_discover_tests.
include(GoogleTest)
function(wex_test_folder target kit)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${target} ${sources})
    target_compile_options(${target} PRIVATE ${WEX_WARNINGS})
    target_link_libraries(${target} PRIVATE ${kit} GTest::gtest_main)
    wex_test_unity(${target})
    gtest_discover_tests(${target} ${ARGN})
endfunction()
