# Full screen and back with the real binary: the rebuild and its log, the two windows, the
# cursor, the bump mode carried over, closing in full screen, and many switches in a row.
# The 200-switch loop takes some 100 s here, the other cases some 25 s together; under the
# sanitizers the loop makes 80 switches, some 40 s.
relievo_e2e_test(fullscreen_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/fullscreen_test.cpp
  TIMEOUT 600)
