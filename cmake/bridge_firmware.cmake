# The bridge's firmware, a CMake project of its own for avr-gcc (firmware/),
# built from this build when avr-gcc is found. It makes
#   ZEMBRIT_BRIDGE_ELF, ZEMBRIT_BRIDGE_HEX   the image users flash
#   ZEMBRIT_BRIDGE_OTHER_VERSION_ELF         one that announces another version (tests)
# under target zembrit-bridge-firmware. ZEMBRIT_BRIDGE_FIRMWARE is set when it is built.
#
# The protocol's and the pin map's headers (firmware/*.h) are C and are read
# by the PC too: zembrit_bridge_headers exposes that folder as a module of
# the layer graph.
include(ExternalProject)

add_library(zembrit_bridge_headers INTERFACE)
zembrit_module(zembrit_bridge_headers firmware)
set(_bridge_headers_root ${CMAKE_BINARY_DIR}/module-headers/zembrit_bridge_headers)
file(MAKE_DIRECTORY ${_bridge_headers_root})
if(NOT EXISTS ${_bridge_headers_root}/firmware)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/firmware ${_bridge_headers_root}/firmware SYMBOLIC)
endif()
target_include_directories(zembrit_bridge_headers INTERFACE ${_bridge_headers_root})

find_program(ZEMBRIT_AVR_GCC avr-gcc)
set(ZEMBRIT_BRIDGE_FIRMWARE OFF)
if(ZEMBRIT_AVR_GCC AND NOT CMAKE_CROSSCOMPILING)
    set(ZEMBRIT_BRIDGE_FIRMWARE ON)
    set(_bridge_dir ${CMAKE_BINARY_DIR}/firmware)
    ExternalProject_Add(zembrit-bridge-firmware
        SOURCE_DIR ${PROJECT_SOURCE_DIR}/firmware
        BINARY_DIR ${_bridge_dir}
        CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/firmware/avr-gcc.cmake
                   -DCMAKE_BUILD_TYPE=
        BUILD_ALWAYS ON
        INSTALL_COMMAND ""
        BUILD_BYPRODUCTS ${_bridge_dir}/zembrit-bridge.elf ${_bridge_dir}/zembrit-bridge.hex
                         ${_bridge_dir}/zembrit-bridge-other-version.elf)
    set(ZEMBRIT_BRIDGE_ELF ${_bridge_dir}/zembrit-bridge.elf)
    set(ZEMBRIT_BRIDGE_HEX ${_bridge_dir}/zembrit-bridge.hex)
    set(ZEMBRIT_BRIDGE_OTHER_VERSION_ELF ${_bridge_dir}/zembrit-bridge-other-version.elf)
else()
    message(STATUS "avr-gcc not found: the bridge's firmware is not built (scripts/setup.sh installs gcc-avr)")
endif()
