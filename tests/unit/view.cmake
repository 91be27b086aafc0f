# The view frame's state, composition and motions (no display).
relievo_test(view_frame_unit LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_frame_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/view_motions_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/view_poses_test.cpp
  LIBS relievo_view)
