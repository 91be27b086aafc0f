# Full screen and back with the real binary: the rebuild and its log, the two windows, the
# cursor, the bump mode carried over, closing in full screen, and many switches in a row.
# The switch loops take some 40 s here (about 65 s under the sanitizers).
relievo_e2e_test(fullscreen_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/fullscreen_test.cpp
  TIMEOUT 600)
