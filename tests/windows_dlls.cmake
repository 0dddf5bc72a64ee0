cmake_minimum_required(VERSION 3.25)
# cmake -DOBJDUMP=... -DPROGRAM=quelbex-convert.exe -P windows_dlls.cmake
# Fails when the program imports a DLL that a plain Windows installation does not have.
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
if(NOT imports)
    message(FATAL_ERROR "no imported DLLs found in ${PROGRAM}")
endif()
# Windows' own DLLs, in every Windows 10 and 11; Qt's windows platform uses most of them.
set(system_dlls advapi32.dll authz.dll comdlg32.dll d3d9.dll d3d11.dll dwmapi.dll dxgi.dll
    gdi32.dll imm32.dll kernel32.dll msvcrt.dll netapi32.dll ole32.dll oleaut32.dll shcore.dll
    shell32.dll shlwapi.dll ucrtbase.dll user32.dll userenv.dll uxtheme.dll version.dll
    winmm.dll ws2_32.dll wtsapi32.dll)
foreach(line IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" lower)
    message(STATUS "imports ${dll}")
    if(NOT lower IN_LIST system_dlls AND NOT lower MATCHES "^api-ms-win-")
        message(FATAL_ERROR "${PROGRAM} needs ${dll}, which Windows does not ship")
    endif()
endforeach()
