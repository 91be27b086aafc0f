# The test-support library's PNG files (tests/support/png.h): read back as written, a file
# replaced, the committed pictures written again to the same bytes, broken files refused.
relievo_test(support_png_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/support_png_test.cpp
  LIBS relievo_test_support)
