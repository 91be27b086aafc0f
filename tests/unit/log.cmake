# The log file and the system reports, in scratch directories, with the
# platform's system queries answering given values through the test hooks.
# Not linked with the app library, whose appLog would write at static init.
relievo_test(log_unit_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/log_file_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/system_reports_test.cpp
  LIBS relievo_log relievo_platform_testing)
