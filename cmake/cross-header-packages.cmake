# Header-only packages for a cross build, taken from the build machine.
#
# CLI11 is plain headers, but its installed package points at /usr/include,
# which must never reach a cross compiler (the build machine's C library
# headers would shadow the target's). So its headers are copied into the
# build tree and a package of the same name is made there for find_package.
set(ZEMBRIT_HOST_CLI11_INCLUDE /usr/include CACHE PATH
    "Folder holding the CLI/ headers of CLI11, used for cross builds")

set(_zembrit_cross_packages ${CMAKE_BINARY_DIR}/cross-packages)
if(EXISTS ${ZEMBRIT_HOST_CLI11_INCLUDE}/CLI/CLI.hpp)
    file(COPY ${ZEMBRIT_HOST_CLI11_INCLUDE}/CLI
         DESTINATION ${_zembrit_cross_packages}/CLI11/include)
    file(WRITE ${_zembrit_cross_packages}/CLI11/CLI11Config.cmake
         "if(NOT TARGET CLI11::CLI11)\n"
         "    add_library(CLI11::CLI11 INTERFACE IMPORTED)\n"
         "    set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES\n"
         "        \${CMAKE_CURRENT_LIST_DIR}/include)\n"
         "endif()\n")
    set(CLI11_DIR ${_zembrit_cross_packages}/CLI11 CACHE PATH "" FORCE)
endif()
