# host/render.cmake — the bitmap store, the renderer, the panel reader (wex_render)
# and, on top of the host core, the wexpanel command (wex_cli, wexpanel).
# Included at the end of host/CMakeLists.txt.

find_package(PkgConfig REQUIRED)
pkg_check_modules(WEX_DRAWING REQUIRED IMPORTED_TARGET cairo freetype2 fontconfig)
pkg_check_modules(WEX_INIH REQUIRED IMPORTED_TARGET inih)
find_package(CLI11 CONFIG REQUIRED)

add_library(wex_render STATIC
    ${CMAKE_CURRENT_LIST_DIR}/bitmaps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel.cpp)
target_include_directories(wex_render PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(wex_render PRIVATE ${WEX_WARNINGS})
target_link_libraries(wex_render PUBLIC PkgConfig::WEX_DRAWING PRIVATE PkgConfig::WEX_INIH)
