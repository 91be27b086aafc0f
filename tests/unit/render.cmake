# The frame clock and the emboss grid, on values (no display), with the clock
# hook of the platform layer.
relievo_test(render_unit_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_frame_clock_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render_grid_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render_passes_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render_frame_times_test.cpp
  LIBS relievo_render relievo_state_testing relievo_platform_testing)
# Both renderers' calls, recorded in place of the driver's: every vertex's coordinates on
# each pass and unit, and the base pass's normals (no display).
relievo_test(render_calls_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_calls_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/gl_recorder.cpp
  LIBS relievo_render relievo_state_testing)
