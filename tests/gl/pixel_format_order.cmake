# The order of the display's pixel formats, on the real X server and Mesa, through the layer.
relievo_test(pixel_format_order_gl_test LEVEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pixel_format_order_test.cpp
  LIBS relievo_gl relievo_platform_testing)
