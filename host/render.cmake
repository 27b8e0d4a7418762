# host/render.cmake — the bitmap store, the renderer, the panel reader (wex_render)
# and, on top of the host core, the wexpanel command (wex_cli, wexpanel).
# Included at the end of host/CMakeLists.txt.

find_package(PkgConfig REQUIRED)
pkg_check_modules(WEX_DRAWING REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(WEX_INIH REQUIRED IMPORTED_TARGET inih)
find_package(CLI11 CONFIG REQUIRED)

add_library(wex_render STATIC
    ${CMAKE_CURRENT_LIST_DIR}/bitmaps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/render.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel.cpp)
target_include_directories(wex_render PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(wex_render PRIVATE ${WEX_WARNINGS})
# The store reads pictures with the art's own DIB reader (resources/dib.h).
target_link_libraries(wex_render PUBLIC wex_resources wex_fonts wex_host_core PkgConfig::WEX_DRAWING PRIVATE PkgConfig::WEX_INIH)

# wexpanel: the command, as a library (for the tests) and a program.
if(TARGET wex_host_core)
    # The art the build draws (WEX_ART_DIR, from resources/); --bitmaps or
    # --module choose other pictures.
    set(WEX_BITMAP_DIR ${WEX_ART_DIR})
    # The live window (SDL2 and Dear ImGui, both required) and the catalogue:
    # the workbench's parts that need more than PNGs.
    pkg_check_modules(WEX_WINDOW REQUIRED IMPORTED_TARGET sdl2 imgui)
    add_library(wex_workbench STATIC
        ${CMAKE_CURRENT_LIST_DIR}/view/session.cpp
        ${CMAKE_CURRENT_LIST_DIR}/view/painter.cpp
        ${CMAKE_CURRENT_LIST_DIR}/view/watch.cpp
        ${CMAKE_CURRENT_LIST_DIR}/view/imgui_draw_sdl.cpp
        ${CMAKE_CURRENT_LIST_DIR}/view/window.cpp
        ${CMAKE_CURRENT_LIST_DIR}/catalogue.cpp)
    target_compile_options(wex_workbench PRIVATE ${WEX_WARNINGS})
    target_link_libraries(wex_workbench PUBLIC wex_render wex_host_core wex_module PRIVATE PkgConfig::WEX_WINDOW)

    add_library(wex_cli STATIC ${CMAKE_CURRENT_LIST_DIR}/cli.cpp)
    target_compile_options(wex_cli PRIVATE ${WEX_WARNINGS})
    target_compile_definitions(wex_cli PRIVATE
        WEX_DEFAULT_BITMAPS="${WEX_BITMAP_DIR}"
        WEX_DEMO_DIR="${PROJECT_SOURCE_DIR}/panels/demo")
    target_link_libraries(wex_cli PUBLIC wex_workbench wex_render wex_host_core wex_module PRIVATE CLI11::CLI11)
    if(TARGET wex_art_files)
        add_dependencies(wex_cli wex_art_generate)
    endif()

    add_executable(wexpanel ${CMAKE_CURRENT_LIST_DIR}/wexpanel.cpp)
    target_compile_options(wexpanel PRIVATE ${WEX_WARNINGS})
    target_link_libraries(wexpanel PRIVATE wex_cli)
endif()
