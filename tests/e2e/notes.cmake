# What the real program says in its window (a missing picture, a log it cannot write, F12, full
# screen), F1's table of the controls, Page Up and Page Down, and the wheel, with real X input;
# F12's picture read back through the test-support library (the harness links it).
relievo_e2e_test(notes_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/notes_test.cpp)
