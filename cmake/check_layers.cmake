# The layer rule, checked on the sources' #include lines:
#   platform <- emulator, remote <- memblock <- blockfile <- commands, app <- cli, ui
# Nothing below ui/ includes a Qt header or a ui/ header, and no module
# includes a header of a module above it.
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

set(violations "")
foreach(layer IN LISTS layers)
    string(REPLACE ":" ";" parts "${layer}")
    list(GET parts 0 module)
    list(LENGTH parts count)
    set(above "ui")
    if(count GREATER 1)
        list(GET parts 1 higher)
        if(higher)
            string(REPLACE "," "|" higher "${higher}")
            set(above "ui|${higher}")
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
            elseif(line MATCHES "#[ \t]*include[ \t]*[<\"](${above})/")
                string(APPEND violations "\n  ${file}: a header of a higher layer: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Layer rule broken:${violations}")
endif()
message(STATUS "Layer rule holds")
