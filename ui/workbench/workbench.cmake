# The memory workbench: save, go to, find, copy, colours and tooltips, given
# to the window by one call in its constructor.
target_sources(zembrit_window PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/byte_look.cpp
    ${CMAKE_CURRENT_LIST_DIR}/find_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/find_dialog.h
    ${CMAKE_CURRENT_LIST_DIR}/workbench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/workbench.h
    ${CMAKE_CURRENT_LIST_DIR}/workbench_dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/workbench_text.cpp)
target_link_libraries(zembrit_window PUBLIC zembrit_window_logic)
