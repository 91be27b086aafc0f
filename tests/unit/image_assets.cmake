# The committed pictures against the generator, and their formats.
relievo_test(image_assets_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_assets_test.cpp
  LIBS relievo_bitmap relievo_test_support)
