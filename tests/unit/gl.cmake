# The pixel-format description, driver report, extension test, palette entries
# and the format choice, the GLSL version rule, on given values, and SetupPFD on
# the layer without a display.
relievo_test(gl_unit_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gl_report_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/gl_format_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/gl_setup_pfd_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/gl_shaders_test.cpp
  LIBS relievo_gl relievo_state_testing relievo_log relievo_platform_testing)
