# The view frame's state, composition and motions (no display).
relievo_test(view_frame_unit LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_frame_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/view_motions_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/view_poses_test.cpp
  LIBS relievo_view)
# The view frame's display as the exact GL and GLU calls it makes, recorded in place of the
# driver's (no display).
relievo_test(view_display_calls_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_display_calls_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/gl_recorder.cpp
  LIBS relievo_view relievo_gl)
