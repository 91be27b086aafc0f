# The view frame's display on a real Mesa context through the layer: the
# matrix it leaves, the overview's state, the camera model and target marker.
relievo_test(view_display_test LEVEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_display_test.cpp
  LIBS relievo_view relievo_platform_testing)
