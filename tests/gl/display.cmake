# The layer's display modes and full-screen popups on the real X server.
relievo_test(display_gl_test LEVEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_test.cpp
  LIBS relievo_platform_testing relievo_res)
