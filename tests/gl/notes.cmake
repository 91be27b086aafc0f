# The program's notes on its own main window: the start-up pictures it cannot use, F1's table
# against the README's, Escape over the table, F12's note on a scripted clock.
relievo_test(notes_gl_test LEVEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/notes_test.cpp
  LIBS relievo_app relievo_state_testing relievo_platform_testing relievo_test_support)
