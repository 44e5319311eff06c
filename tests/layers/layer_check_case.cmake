# Runs one case of layer_check_cases.cmake: builds its tree under WORK_DIR,
# runs the layer check on it and compares the outcome.
#
# cmake -DCASE=<name> -DWORK_DIR=<folder> -DCHECK=<check_layers.cmake> -P layer_check_case.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/layer_check_cases.cmake)

if(NOT DEFINED case_${CASE})
    message(FATAL_ERROR "No layer check case ${CASE}")
endif()
set(tree "${WORK_DIR}/${CASE}")
file(REMOVE_RECURSE "${tree}")
list(JOIN layer_check_graph "\n" graph)
file(WRITE "${tree}/layer-graph.txt" "${graph}\n")

function(add_file entry)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    list(GET parts 1 line)
    file(APPEND "${tree}/${path}" "// ${path}\n#pragma once\n\n${line}\n#include <string>\n")
endfunction()
foreach(entry IN LISTS layer_check_tree)
    add_file("${entry}")
endforeach()
add_file("${case_${CASE}}")

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DLAYER_GRAPH=${tree}/layer-graph.txt
                        -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

string(REPLACE "|" ";" parts "${case_${CASE}}")
list(GET parts 0 path)
list(GET parts 1 line)
list(GET parts 2 outcome)
if(outcome STREQUAL "holds")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "The check refused a tree that keeps the rule:\n${output}")
    endif()
    return()
endif()

if(result EQUAL 0)
    message(FATAL_ERROR "The check passed ${path}: ${line}\n${output}")
endif()
# One offending line, named with its file and the reason.
string(STRIP "${line}" line)
set(expected "  ${path}: ${outcome}: ${line}")
string(FIND "${output}" "${expected}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "The check did not say\n${expected}\nbut:\n${output}")
endif()
string(REGEX MATCHALL "\n  [^\n]*: [^\n]*: [^\n]*" named "${output}")
list(LENGTH named count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "The check named other lines than the offending one:\n${output}")
endif()
