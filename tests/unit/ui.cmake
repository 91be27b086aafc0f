# The window procedure on the program state, and the overlay's layout rules, without a display.
relievo_test(ui_unit_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_window_proc_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ui_workbench_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ui_notes_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ui_layout_test.cpp
  LIBS relievo_app relievo_state_testing relievo_platform_testing)
