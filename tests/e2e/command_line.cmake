# The real binary's command line: --help, --version and a wrong argument, with no display; the
# manual page the build makes from --help.
relievo_test(command_line_e2e_test LEVEL e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/command_line_test.cpp)
target_compile_definitions(command_line_e2e_test PRIVATE
  RELIEVO_BINARY="$<TARGET_FILE:relievo>"
  RELIEVO_VERSION="${PROJECT_VERSION}"
  RELIEVO_MANUAL="${CMAKE_BINARY_DIR}/packaging/relievo.6.gz")
add_dependencies(command_line_e2e_test relievo relievo_manual)
target_include_directories(command_line_e2e_test PRIVATE ${CMAKE_SOURCE_DIR})
