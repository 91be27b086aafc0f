# The workbench's panel in the real binary, as a user sees it: its headings fold their own
# sections, and F12 with the panel open saves the frame without it (read back with libpng).
relievo_e2e_test(workbench_panel_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/workbench_panel_test.cpp)
target_link_libraries(workbench_panel_e2e_test PRIVATE PkgConfig::PNG)
