# The overlay (menu bar, popups, modal dialog) on a real Mesa context: GL state and
# pixels left as they were, one font texture a context, the dialog's keys and paints;
# and the window procedure's projection.
relievo_test(overlay_gl_test LEVEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/overlay_test.cpp
  LIBS relievo_app relievo_platform_testing)
