# The layer's windows on the real X server.
relievo_test(platform_gl_test LEVEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_window_test.cpp
  LIBS relievo_platform_testing relievo_res OpenGL::GL)
