# Precompiled headers (native builds): the standard library's headers for the
# host's libraries (wex_library_unity), those and GoogleTest's for the test
# programs (wex_test_unity). Each is compiled once, by a target of its own
# (wex_pch_host, wex_pch_tests, built only for their users), and reused by every
# target of its kind, so a preset parses them once instead of once per unit.
# Only system headers: a change to one of ours rebuilds what includes it, no
# more. The module (WEX.gau and its native library) and the art generator, whose
# sources include little, do without: loading the header would cost them more
# than it saves.

set(WEX_PCH_STD
    <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream> <functional>
    <limits> <map> <memory> <optional> <set> <span> <sstream> <stdexcept> <string> <string_view> <utility>
    <vector>)

file(WRITE ${PROJECT_BINARY_DIR}/wex_pch.cpp "// The precompiled headers' own unit (cmake/pch.cmake).\n")

add_library(wex_pch_host OBJECT EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/wex_pch.cpp)
target_precompile_headers(wex_pch_host PRIVATE ${WEX_PCH_STD})

find_package(GTest REQUIRED)
add_library(wex_pch_tests OBJECT EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/wex_pch.cpp)
target_precompile_headers(wex_pch_tests PRIVATE ${WEX_PCH_STD} <gtest/gtest.h>)
target_link_libraries(wex_pch_tests PRIVATE GTest::gtest)
