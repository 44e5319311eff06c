# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix thread
# model: the win32 model has no std::thread or std::mutex) and runs the
# resulting programs, such as the tests, under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZEMBRIT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZEMBRIT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEMBRIT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEMBRIT_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZEMBRIT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static executables need no MinGW DLLs beside them, so a missing DLL can
# never make a program (or a test) exit early without a word.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest and test discovery run Windows programs through this wrapper, which
# sets up Wine so that a crash always ends in a failing exit code.
get_filename_component(ZEMBRIT_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZEMBRIT_WINE_RUN})
