# The programs' icon on Windows, made from packaging/zembrit.svg at build
# time: rsvg-convert (librsvg2-bin) renders it at the sizes Windows shows,
# icotool (icoutils) puts them into one .ico (16 to 48 pixels as bitmaps,
# which Windows XP reads, 256 as PNG for the larger views of later Windows),
# and a resource script gives it the ID 1: the first icon of the file, which
# Explorer shows, and the one the window's class loads (win32/Unit1.cpp).
#
#   zembrit_add_icon(TARGET)   links the icon's resource into TARGET
find_program(ZEMBRIT_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ZEMBRIT_ICOTOOL icotool REQUIRED)

set(ZEMBRIT_ICON_SOURCE ${PROJECT_SOURCE_DIR}/packaging/zembrit.svg)
set(ZEMBRIT_ICON_DIR ${PROJECT_BINARY_DIR}/generated/icon)
set(ZEMBRIT_ICON ${ZEMBRIT_ICON_DIR}/zembrit.ico)
set(ZEMBRIT_ICON_RC ${ZEMBRIT_ICON_DIR}/zembrit-icon.rc)

set(bitmaps)
foreach(size 16 24 32 48 256)
    set(png ${ZEMBRIT_ICON_DIR}/zembrit-${size}.png)
    add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ZEMBRIT_ICON_DIR}
        COMMAND ${ZEMBRIT_RSVG_CONVERT} --width ${size} --height ${size} --output ${png}
                ${ZEMBRIT_ICON_SOURCE}
        DEPENDS ${ZEMBRIT_ICON_SOURCE}
        VERBATIM)
    if(size EQUAL 256)
        set(large ${png})
    else()
        list(APPEND bitmaps ${png})
    endif()
endforeach()
add_custom_command(
    OUTPUT ${ZEMBRIT_ICON}
    COMMAND ${ZEMBRIT_ICOTOOL} --create --output=${ZEMBRIT_ICON} ${bitmaps} --raw=${large}
    DEPENDS ${bitmaps} ${large}
    COMMENT "Making the programs' icon from packaging/zembrit.svg"
    VERBATIM)
add_custom_target(zembrit_icon DEPENDS ${ZEMBRIT_ICON})
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/zembrit-icon.rc.in ${ZEMBRIT_ICON_RC} @ONLY)

function(zembrit_add_icon target)
    target_sources(${target} PRIVATE ${ZEMBRIT_ICON_RC})
    set_source_files_properties(${ZEMBRIT_ICON_RC} TARGET_DIRECTORY ${target}
                                PROPERTIES OBJECT_DEPENDS ${ZEMBRIT_ICON})
    add_dependencies(${target} zembrit_icon)
endfunction()
