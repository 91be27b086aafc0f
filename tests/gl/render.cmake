# Both emboss renderers and the frame on a real Mesa context (hidden window
# under Xvfb), read back with glReadPixels, at the default parameters and
# changed ones; the assets are copied into the test's scratch folder.
relievo_test(render_gl_test LEVEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_gl_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render_parameters_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render_pass_views_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render_per_pixel_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render_picture_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render_gl_support.cpp
  LIBS relievo_app relievo_render relievo_state_testing relievo_image relievo_gl relievo_view
       relievo_platform_testing OpenGL::GLU relievo_test_support)
# The per-pixel renderer on a driver made to offer no GLSL: its own process, so that Mesa's
# version override holds from the first context on.
relievo_test(render_no_glsl_gl_test LEVEL gl NO_GTEST_MAIN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_no_glsl_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render_gl_support.cpp
  LIBS relievo_app relievo_render relievo_state_testing relievo_image relievo_gl relievo_view
       relievo_platform_testing OpenGL::GLU)
