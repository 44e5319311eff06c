# The layer rule, checked on the sources' #include lines:
#   platform <- emulator, remote <- memblock <- blockfile <- commands, app <- cli, ui, win32
# Nothing below the front ends (ui/, the Qt window; win32/, the Win32 window)
# includes a Qt header, a header of the Win32 user interface (common
# controls, common dialogs, themes) or a front end's header; no module
# includes a header of a module above it; and neither window includes the
# other's headers.
#
# cmake -DSOURCE_DIR=<project root> -P check_layers.cmake
# Fails (with every offending line) when the rule is broken.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# Module, then the modules it must not include (besides ui and Qt).
set(layers
    "platform:emulator,remote,memblock,app,cli,commands"
    "emulator:remote,memblock,app,cli,commands"
    "remote:emulator,memblock,app,cli,commands"
    "memblock:emulator,app,cli,commands,blockfile"
    "blockfile:emulator,remote,app,cli,commands"
    "commands:app,cli"
    "app:cli,commands"
    "cli:")

# Headers of the Win32 user interface, matched without regard to case.
set(win32_ui_headers
    "[Cc][Oo][Mm][Mm][Cc][Tt][Rr][Ll]\\.h|[Cc][Oo][Mm][Mm][Dd][Ll][Gg]\\.h|[Uu][Xx][Tt][Hh][Ee][Mm][Ee]\\.h|[Rr][Ii][Cc][Hh][Ee][Dd][Ii][Tt]\\.h|[Ww][Ii][Nn][Dd][Oo][Ww][Ss][Xx]\\.h")

set(violations "")
foreach(layer IN LISTS layers)
    string(REPLACE ":" ";" parts "${layer}")
    list(GET parts 0 module)
    list(LENGTH parts count)
    set(above "ui|win32")
    if(count GREATER 1)
        list(GET parts 1 higher)
        if(higher)
            string(REPLACE "," "|" higher "${higher}")
            set(above "ui|win32|${higher}")
        endif()
    endif()
    if(NOT IS_DIRECTORY "${SOURCE_DIR}/${module}")
        message(FATAL_ERROR "No module folder ${SOURCE_DIR}/${module}")
    endif()
    file(GLOB_RECURSE files "${SOURCE_DIR}/${module}/*.h" "${SOURCE_DIR}/${module}/*.hpp"
         "${SOURCE_DIR}/${module}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS includes)
            if(line MATCHES "#[ \t]*include[ \t]*[<\"](Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/[^>\"]*)[>\"]")
                string(APPEND violations "\n  ${file}: a Qt header: ${line}")
            elseif(line MATCHES "#[ \t]*include[ \t]*[<\"](${win32_ui_headers})[>\"]")
                string(APPEND violations "\n  ${file}: a Win32 user interface header: ${line}")
            elseif(line MATCHES "#[ \t]*include[ \t]*[<\"](${above})/")
                string(APPEND violations "\n  ${file}: a header of a higher layer: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

# The two windows are front ends side by side: neither includes the other.
foreach(pair "ui:win32" "win32:ui")
    string(REPLACE ":" ";" parts "${pair}")
    list(GET parts 0 module)
    list(GET parts 1 other)
    file(GLOB_RECURSE files "${SOURCE_DIR}/${module}/*.h" "${SOURCE_DIR}/${module}/*.hpp"
         "${SOURCE_DIR}/${module}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS includes)
            if(line MATCHES "#[ \t]*include[ \t]*[<\"]${other}/")
                string(APPEND violations "\n  ${file}: a header of the other window: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Layer rule broken:${violations}")
endif()
message(STATUS "Layer rule holds")
