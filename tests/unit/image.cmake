# BitmapImage's reading and conversion, the stride, palette, power-of-two and
# emboss value rules, and malformed files refused cleanly.
relievo_test(image_reader_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_reader_test.cpp
  LIBS relievo_bitmap)
relievo_test(image_malformed_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_malformed_test.cpp
  LIBS relievo_bitmap)
