# The relief's direction: a dome of a purpose-made height map drawn by both
# renderers with the light on each side; its own scratch folder, since the
# test writes its own bump.bmp there.
relievo_test(relief_direction_gl_test LEVEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/relief_direction_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render_gl_support.cpp
  LIBS relievo_app relievo_render relievo_state_testing relievo_image relievo_gl relievo_view
       relievo_platform_testing OpenGL::GLU relievo_test_support)
