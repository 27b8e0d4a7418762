# check_dll_tables.cmake — WEX.gau must export exactly ImportTable and Linkage by
# name and import nothing but Windows' own DLLs (no C++ runtime, libgcc or
# pthread DLL, which a simulator's machine would not have), among them user32's
# wsprintfA.
#
#   cmake -DOBJDUMP=<i686-w64-mingw32-objdump> -DDLL=<WEX.gau> -P check_dll_tables.cmake
cmake_minimum_required(VERSION 3.25)

# One unwrapped line saying why, then a failing exit.
function(fail text)
    message(NOTICE "WEX.gau check: ${text}")
    message(FATAL_ERROR "WEX.gau check failed")
endfunction()
if(NOT OBJDUMP OR NOT DLL)
    message(FATAL_ERROR "usage: cmake -DOBJDUMP=<objdump> -DDLL=<file> -P check_dll_tables.cmake")
endif()
if(NOT EXISTS "${DLL}")
    fail("${DLL} does not exist")
endif()

execute_process(COMMAND "${OBJDUMP}" -p "${DLL}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    fail("${OBJDUMP} -p failed (${rc}): ${err}")
endif()
string(REPLACE ";" "," dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")

# Exported names: the lines of the name pointer table, "[   0] Name".
set(exports "")
set(in_names FALSE)
set(imports "")
set(imported_functions "")
set(current_dll "")
foreach(line IN LISTS lines)
    if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
        set(in_names TRUE)
    elseif(in_names AND line MATCHES "^[ \t]+\\[ *[0-9]+\\] (.+)$")
        list(APPEND exports "${CMAKE_MATCH_1}")
    elseif(in_names)
        set(in_names FALSE)
    endif()
    if(line MATCHES "DLL Name: (.+)$")
        list(APPEND imports "${CMAKE_MATCH_1}")
        string(TOLOWER "${CMAKE_MATCH_1}" current_dll)
    elseif(line MATCHES "^\t[0-9a-f]+\t +[0-9]+ +([A-Za-z_][A-Za-z0-9_@]*)$")
        list(APPEND imported_functions "${current_dll}!${CMAKE_MATCH_1}")
    endif()
endforeach()

list(SORT exports)
if(NOT exports STREQUAL "ImportTable;Linkage")
    string(REPLACE ";" ", " shown "${exports}")
    fail("${DLL} exports [${shown}], expected exactly ImportTable and Linkage")
endif()

set(system_dlls kernel32.dll user32.dll gdi32.dll advapi32.dll msvcrt.dll ntdll.dll)
if(NOT imports)
    fail("${DLL} shows no import table")
endif()
foreach(dll IN LISTS imports)
    string(TOLOWER "${dll}" lower)
    if(NOT lower IN_LIST system_dlls)
        fail("${DLL} imports ${dll}, which is not a Windows system DLL")
    endif()
endforeach()

# The string callbacks format with Windows' own wsprintfA; our Linux formatter
# must not have been linked in instead.
if(NOT "user32.dll!wsprintfA" IN_LIST imported_functions)
    fail("${DLL} does not import wsprintfA from USER32.dll")
endif()

string(REPLACE ";" ", " shown "${imports}")
message(STATUS "WEX.gau exports ImportTable, Linkage; imports ${shown}")
