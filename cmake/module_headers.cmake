# A module's headers are included by their path from the project root
# ("platform/ports/port.h"). Rather than the whole root, each library exposes only
# its own folder: a folder in the build tree that holds a link named after the
# module's path to the module's sources. A target then sees the headers of
# the modules it links, and no others. The folder also becomes the target's
# place in the layer graph (layer_graph.cmake).
#
#   zembrit_expose_headers(<target> <module path, e.g. platform or ui/grid>)
include(${CMAKE_CURRENT_LIST_DIR}/layer_graph.cmake)

function(zembrit_expose_headers target module)
    zembrit_module(${target} ${module})
    set(root ${CMAKE_BINARY_DIR}/module-headers/${target})
    get_filename_component(parent ${root}/${module} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${module})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${module} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
