# The layer rule, checked on the sources' #include lines against the layer
# graph that the build writes from the modules' link libraries
# (layer_graph.cmake):
# - a module includes headers only of itself and of the modules it links;
# - only the Qt window (ui/) includes Qt headers, and only the Win32 window
#   (win32/) headers of the Win32 user interface (common controls, common
#   dialogs, themes);
# - neither window includes the other's headers.
# A file belongs to the module of the longest folder that holds it (ui/grid
# is a module of its own inside ui). Modules that this build does not make
# are not in its graph and are checked by a build that makes them.
#
# cmake -DSOURCE_DIR=<project root> -DLAYER_GRAPH=<graph file> -P check_layers.cmake
# Fails, naming every offending file and line, when the rule is broken.

cmake_minimum_required(VERSION 3.25)

foreach(variable SOURCE_DIR LAYER_GRAPH)
    if(NOT ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

# The graph: for each module folder, the folders it may include.
file(STRINGS "${LAYER_GRAPH}" graph_lines)
set(modules "")
foreach(line IN LISTS graph_lines)
    if(line MATCHES "^[ \t]*(#|$)")
        continue()
    endif()
    if(NOT line MATCHES "^([^: \t]+)[ \t]*:(.*)$")
        message(FATAL_ERROR "${LAYER_GRAPH}: not a module and its uses: ${line}")
    endif()
    set(module "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" uses)
    separate_arguments(uses UNIX_COMMAND "${uses}")
    list(APPEND modules "${module}")
    set("uses_${module}" ${module} ${uses})
endforeach()

# The module whose folder is the longest one that holds `path`, or "".
function(owning_module path result)
    set(best "")
    string(LENGTH "${best}" best_length)
    foreach(module IN LISTS modules)
        string(LENGTH "${module}" length)
        if(path MATCHES "^${module}/" AND length GREATER best_length)
            set(best "${module}")
            set(best_length ${length})
        endif()
    endforeach()
    set(${result} "${best}" PARENT_SCOPE)
endfunction()

# Whether `module` lies in the folder of `window` (the window itself or a
# module inside it, such as ui/grid).
function(in_window module window result)
    if(module STREQUAL window OR module MATCHES "^${window}/")
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

# Headers of the Win32 user interface, matched without regard to case.
set(win32_ui_headers
    "[Cc][Oo][Mm][Mm][Cc][Tt][Rr][Ll]\\.h|[Cc][Oo][Mm][Mm][Dd][Ll][Gg]\\.h|[Uu][Xx][Tt][Hh][Ee][Mm][Ee]\\.h|[Rr][Ii][Cc][Hh][Ee][Dd][Ii][Tt]\\.h|[Ww][Ii][Nn][Dd][Oo][Ww][Ss][Xx]\\.h")

set(violations "")
foreach(module IN LISTS modules)
    if(NOT IS_DIRECTORY "${SOURCE_DIR}/${module}")
        message(FATAL_ERROR "The layer graph names ${module}, but there is no folder ${SOURCE_DIR}/${module}")
    endif()
    in_window("${module}" ui in_qt_window)
    in_window("${module}" win32 in_win32_window)
    file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${module}/*.h"
         "${SOURCE_DIR}/${module}/*.hpp" "${SOURCE_DIR}/${module}/*.cpp")
    foreach(file IN LISTS files)
        # A file inside a module's sub-module is checked with the sub-module.
        owning_module("${file}" owner)
        if(NOT owner STREQUAL module)
            continue()
        endif()
        file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS includes)
            if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
                continue()
            endif()
            set(header "${CMAKE_MATCH_1}")
            set(reason "")
            if(header MATCHES "^(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/.*)$")
                if(NOT in_qt_window)
                    set(reason "a Qt header outside the Qt window")
                endif()
            elseif(header MATCHES "^(${win32_ui_headers})$")
                if(NOT in_win32_window)
                    set(reason "a Win32 user interface header outside the Win32 window")
                endif()
            elseif(header MATCHES "^([^/]+)/")
                # A header of the project: its path begins with a folder of the project.
                if(IS_DIRECTORY "${SOURCE_DIR}/${CMAKE_MATCH_1}")
                    owning_module("${header}" used)
                    if((in_qt_window AND header MATCHES "^win32/")
                       OR (in_win32_window AND header MATCHES "^ui/"))
                        set(reason "a header of the other window")
                    elseif(NOT used)
                        set(reason "a header of no module of this build")
                    elseif(NOT used IN_LIST "uses_${module}")
                        set(reason "a header of ${used}, which ${module} does not link")
                    endif()
                endif()
            endif()
            if(reason)
                string(STRIP "${line}" line)
                string(APPEND violations "\n  ${file}: ${reason}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Layer rule broken:${violations}")
endif()
list(JOIN modules ", " checked)
message(STATUS "Layer rule holds for ${checked}")
