# The display-mode switch against a scripted display, on the layer without a display.
relievo_test(fullscreen_unit_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fullscreen_test.cpp
  LIBS relievo_app relievo_state_testing relievo_platform_testing)
