# The workbench on the program's own main window: the panel, drops, the restore, a
# display-mode switch.
relievo_test(workbench_gl_test LEVEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/workbench_test.cpp
  LIBS relievo_app relievo_state_testing relievo_platform_testing relievo_test_support)
# The workbench on a driver made to offer no GLSL, in a process of its own.
relievo_test(workbench_no_glsl_gl_test LEVEL gl NO_GTEST_MAIN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/workbench_no_glsl_test.cpp
  LIBS relievo_app relievo_state_testing relievo_platform_testing)
