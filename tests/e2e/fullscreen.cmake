# Full screen and back with the real binary: the rebuild and its log, the two windows, the
# cursor, the bump mode carried over, closing in full screen, and many switches in a row.
# The 200-switch loop, one press a switch once the window has the keyboard, takes some 115 s
# here (label soak), the other cases some 25 s together; under the sanitizers the loop makes
# 80 switches.
relievo_e2e_test(fullscreen_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/fullscreen_test.cpp
  TIMEOUT 600 SOAK Fullscreen.TwoHundredSwitchesLeaveNoXResourcesFilesOrMemoryBehind)
