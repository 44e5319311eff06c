# Included after project() in builds for Windows XP (the i686 toolchain sets
# CMAKE_PROJECT_INCLUDE to this file): every program is linked with the
# stand-ins of windows-xp/ for the functions that the MinGW run-time
# libraries import but XP's system DLLs lack. The -u options make the linker
# take each stand-in from here, before the system's import libraries.
# The toolchain is read for CMake's own test projects too: only Zembrit gets them.
if(NOT PROJECT_NAME STREQUAL "Zembrit")
    return()
endif()
add_library(zembrit_windows_xp_support STATIC ${CMAKE_CURRENT_LIST_DIR}/windows-xp/tick_count_64.cpp)
link_libraries(zembrit_windows_xp_support)
add_link_options(LINKER:-u,__imp__GetTickCount64@0)
