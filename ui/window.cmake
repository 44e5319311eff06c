# The main window TForm1 (built from Unit1.ui) and the program `zembrit`,
# on the string grid control.

add_library(zembrit_window STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Unit1.h
    ${CMAKE_CURRENT_LIST_DIR}/Unit1.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Unit1.ui
    ${CMAKE_CURRENT_LIST_DIR}/edit_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/error_box.cpp
    ${CMAKE_CURRENT_LIST_DIR}/form_fonts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/form_look.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grid_settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/handler_guard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_controls.cpp)
set_target_properties(zembrit_window PROPERTIES AUTOMOC ON AUTOUIC ON)
include(${CMAKE_CURRENT_LIST_DIR}/workbench/workbench.cmake)
# Unit1.h includes the header that uic makes from the form.
zembrit_expose_headers(zembrit_window ui)
target_include_directories(zembrit_window PUBLIC
    ${CMAKE_CURRENT_BINARY_DIR}/zembrit_window_autogen/include)
target_link_libraries(zembrit_window PUBLIC
    Qt6::Widgets zembrit_stringgrid zembrit_window_logic zembrit_commands zembrit_memblock zembrit_app
    zembrit_remote)

add_executable(zembrit ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(zembrit PRIVATE zembrit_window)
