# What `cmake --install` puts in place: the programs in bin/, and for the
# window its desktop entry and icon. Each part only when its target exists.
include(GNUInstallDirs)

if(TARGET zembrit-cli)
    install(TARGETS zembrit-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(TARGET zembrit)
    install(TARGETS zembrit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(NOT WIN32)
        install(FILES ${PROJECT_SOURCE_DIR}/packaging/zembrit.desktop
                DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
        install(FILES ${PROJECT_SOURCE_DIR}/packaging/zembrit.svg
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    endif()
endif()
