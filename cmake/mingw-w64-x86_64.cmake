# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler (g++-mingw-w64-x86-64-posix).
# The posix flavour is the one whose libstdc++ has std::thread and the C++20 library complete.
# Test programs run under Wine (cmake/wine-run.sh), so ctest and the GoogleTest discovery work as
# on Linux.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUELBEX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUELBEX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUELBEX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUELBEX_MINGW_PREFIX}-windres)

# The libraries built for Windows by cmake/windows-deps.sh (expat, Qt) are found in their cache
# folders, given as QUELBEX_WINDOWS_PREFIXES (a list), beside MinGW's own.
set(CMAKE_FIND_ROOT_PATH /usr/${QUELBEX_MINGW_PREFIX} ${QUELBEX_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt for Windows generates code with this machine's Qt tools (moc, uic, rcc: Debian's
# qt6-base-dev-tools), of the same version.
if(NOT DEFINED QT_HOST_PATH)
    set(QT_HOST_PATH /usr)
    execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH
        OUTPUT_VARIABLE QUELBEX_HOST_MULTIARCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(QUELBEX_HOST_MULTIARCH)
        set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${QUELBEX_HOST_MULTIARCH}/cmake)
    endif()
endif()

# No runtime DLLs to ship: libstdc++, libgcc and winpthread go into every executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The release program goes into a zip for download: without its symbol table it is less than
# half the size.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
