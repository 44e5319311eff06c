# Cross-compiles for 32-bit Windows (i686) with Debian's MinGW-w64 (posix
# thread model), for Windows XP SP3 and later: the programs are marked for
# subsystem and system version 5.01, and only the functions of XP's system
# DLLs may be imported (tests/win32/imports checks the import tables). This
# machine runs no 32-bit code, so the programs are built, not run: no tests.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ZEMBRIT_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# Windows XP's headers: nothing newer is declared.
set(CMAKE_CXX_FLAGS_INIT "-D_WIN32_WINNT=0x0501 -DWINVER=0x0501")
set(CMAKE_C_FLAGS_INIT "-D_WIN32_WINNT=0x0501 -DWINVER=0x0501")
# Static: no MinGW DLLs beside the programs. Version 5.01: XP's loader
# refuses a program marked for a newer system.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -Wl,--major-subsystem-version,5,--minor-subsystem-version,1,--major-os-version,5,--minor-os-version,1")

# Stand-ins for the functions that the run-time libraries import but XP lacks
# (windows-xp-support.cmake).
get_filename_component(_zembrit_xp_support ${CMAKE_CURRENT_LIST_DIR}/windows-xp-support.cmake ABSOLUTE)
set(CMAKE_PROJECT_INCLUDE ${_zembrit_xp_support})
