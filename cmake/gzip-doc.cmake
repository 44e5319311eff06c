# zembrit_gzip_doc(<source> <name.gz> <destination>): installs <source>
# compressed as <name.gz> in <destination>, with gzip -9n (no name, no time
# stamp) so the package is the same from one build to the next.
find_program(ZEMBRIT_GZIP gzip REQUIRED)
if(NOT TARGET zembrit-docs)
    add_custom_target(zembrit-docs ALL)
endif()

function(zembrit_gzip_doc source name destination)
    set(compressed ${PROJECT_BINARY_DIR}/docs/${name})
    add_custom_command(
        OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/docs
        COMMAND ${ZEMBRIT_GZIP} -9n -c ${source} > ${compressed}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    target_sources(zembrit-docs PRIVATE ${compressed})
    install(FILES ${compressed} DESTINATION ${destination})
endfunction()
