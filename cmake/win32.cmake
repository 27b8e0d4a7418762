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

# GoogleTest built from Debian's sources with the cross compiler, so the Windows
# test programs read like the native ones.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Windows test programs run under Wine with a prefix of their own in the build tree.
set(WEX_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
function(wex_wine_test name target)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${WEX_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
             wine $<TARGET_FILE:${target}> ${ARGN})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wineprefix)
endfunction()
add_test(NAME wineprefix_setup COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${WEX_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= wineboot -i)
set_tests_properties(wineprefix_setup PROPERTIES FIXTURES_SETUP wineprefix)
# resources: the bitmaps and the resource script; the Windows half of the tests
# (tests/windows/): wine, the DLL's own checks; winhost, the host core driving
# WEX.gau; wineres, the resources; wineloop, a thousand loads and unloads in
# one process (it links winhost's objects, so it comes after it).
# A missing folder stops the configure.
foreach(dir resources tests/windows/wine tests/windows/winhost tests/windows/wineres tests/windows/wineloop)
    add_subdirectory(${dir})
endforeach()
