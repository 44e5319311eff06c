# The modules that the layer graph keeps apart, checked on the graph that
# this build wrote: a module named on the left may not use, even through the
# modules it links, the one on the right. The files of a block do not know
# the memory block or the remote unit; the byte model knows neither the
# commands nor the window; the commands and the start-up know nothing of a
# window; the window's logic knows no toolkit's window.
#
# cmake -DLAYER_GRAPH=<graph file> -P check_separations.cmake

cmake_minimum_required(VERSION 3.25)

set(separations
    "blockfile memblock"
    "blockfile remote"
    "memblock blockfile"
    "memblock commands"
    "memblock window"
    "commands window"
    "app commands"
    "app window"
    "window ui"
    "window ui/grid"
    "window win32")

file(STRINGS "${LAYER_GRAPH}" graph_lines)
set(broken "")
foreach(pair IN LISTS separations)
    separate_arguments(pair UNIX_COMMAND "${pair}")
    list(GET pair 0 module)
    list(GET pair 1 kept_apart)
    set(found FALSE)
    foreach(line IN LISTS graph_lines)
        if(line MATCHES "^${module}:(.*)$")
            set(found TRUE)
            separate_arguments(uses UNIX_COMMAND "${CMAKE_MATCH_1}")
            if(kept_apart IN_LIST uses)
                string(APPEND broken "\n  ${module} uses ${kept_apart}")
            endif()
        endif()
    endforeach()
    if(NOT found)
        string(APPEND broken "\n  ${module} is no module of the graph")
    endif()
endforeach()
if(broken)
    message(FATAL_ERROR "Modules that must stay apart do not:${broken}")
endif()
