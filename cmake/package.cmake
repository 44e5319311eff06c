# The Debian package, made by CPack from the install rules (cmake/install.cmake):
#   cpack --config <build>/CPackConfig.cmake
# The shared-library dependencies of the programs come from dpkg-shlibdeps
# (libqt6widgets6 and the rest of Qt for the window, the C++ run-time for
# both); the fonts the window's forms name are added by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zembrit)
set(CPACK_PACKAGE_VENDOR "Zembrit")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zembrit maintainers <maintainers@zembrit.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "drive a remote unit over the PC parallel port: print, fill, read memory")
# Each line of the long description at most 80 characters (Debian policy).
set(CPACK_PACKAGE_DESCRIPTION
    "Zembrit talks to a remote unit over a cable on the PC's parallel port. It
prints text on the remote unit's screen, fills that screen with one
character, and reads a block of the remote unit's memory, shown in a hex grid
beside a character grid (window: zembrit) or as a hex dump (command line:
zembrit-cli). An emulated remote unit (--port emulated) needs no hardware.
Port access needs CAP_SYS_RAWIO: setcap cap_sys_rawio+ep on each program.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET zembrit)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
endif()
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libcap2-bin")

# The package's documentation: its copyright (machine-readable format) and its
# changelog. The package is native (built from this project's own sources, no
# Debian revision), so the changelog is changelog.gz.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zembrit)
zembrit_gzip_doc(${PROJECT_SOURCE_DIR}/packaging/changelog changelog.gz
                 ${CMAKE_INSTALL_DATADIR}/doc/zembrit)

include(CPack)
