# platform/files.h's rules (a regular file only, never blocking, never replacing), on the seam's
# library alone: it links without SDL or anything else of the tree.
relievo_test(system_files_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/system_files_test.cpp
  LIBS relievo_platform_system)
