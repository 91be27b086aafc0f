# Pixel formats, contexts, entry points, palettes and SetupPFD on the real X
# server and Mesa, through the layer.
relievo_test(gl_context_test LEVEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/context_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/setup_pfd_test.cpp
  LIBS relievo_gl relievo_state_testing relievo_log relievo_platform_testing)
# Every text the program writes or shows, in one table, against its own output: the
# program's code run in this process on a private X server (the e2e harness's).
relievo_test(texts_gl_test LEVEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/texts_test.cpp
  LIBS relievo_app relievo_state_testing relievo_platform_testing relievo_e2e_harness)
