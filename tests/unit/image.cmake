# BitmapImage's reading and conversion, the stride, palette, power-of-two and
# emboss value rules, and malformed files refused cleanly.
relievo_test(image_reader_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_reader_test.cpp
  LIBS relievo_bitmap relievo_test_support)
relievo_test(image_malformed_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_malformed_test.cpp
  LIBS relievo_bitmap relievo_test_support)
# Very large pictures through the whole load, on a headless Mesa context (no
# display): refused before their pixels are read, or resampled holding little
# more than the file and the result, as the scaler would resample them.
relievo_test(image_size_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_size_test.cpp
  LIBS relievo_bitmap relievo_test_support)
relievo_test(image_resample_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_resample_test.cpp
  LIBS relievo_bitmap relievo_test_support)
