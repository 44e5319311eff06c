# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix thread
# model: the win32 model has no std::thread or std::mutex) and runs the
# resulting programs, such as the tests, under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZEMBRIT_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# Static executables need no MinGW DLLs beside them, so a missing DLL can
# never make a program (or a test) exit early without a word.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest and test discovery run Windows programs through this wrapper, which
# sets up Wine so that a crash always ends in a failing exit code.
get_filename_component(ZEMBRIT_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZEMBRIT_WINE_RUN})
