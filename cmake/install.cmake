# What `cmake --install` puts in place: the programs in bin/ with their
# manual pages (on Linux), and for the window its desktop entry and icon. Each
# part only when its target exists.
include(GNUInstallDirs)
if(NOT WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/gzip-doc.cmake)
endif()

if(TARGET zembrit-cli)
    install(TARGETS zembrit-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(NOT WIN32)
        zembrit_gzip_doc(${PROJECT_SOURCE_DIR}/packaging/man/zembrit-cli.1 zembrit-cli.1.gz
                         ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
endif()

if(TARGET zembrit)
    install(TARGETS zembrit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(NOT WIN32)
        zembrit_gzip_doc(${PROJECT_SOURCE_DIR}/packaging/man/zembrit.1 zembrit.1.gz
                         ${CMAKE_INSTALL_MANDIR}/man1)
        install(FILES ${PROJECT_SOURCE_DIR}/packaging/zembrit.desktop
                DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
        install(FILES ${PROJECT_SOURCE_DIR}/packaging/zembrit.svg
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    endif()
endif()

# The bridge's firmware, for users to flash with avrdude (docs/bridge.md).
if(ZEMBRIT_BRIDGE_HEX)
    install(FILES ${ZEMBRIT_BRIDGE_HEX} DESTINATION ${CMAKE_INSTALL_DATADIR}/zembrit)
endif()
