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
# PNG and JPEG files through the same reader: good ones of each colour type and depth, F12's
# pictures read back, the resampling, and a table of malformed ones; on the Linux build's
# decoder, and on the Windows build's (stb_image) with its own F12 encoder, both built here.
relievo_test(image_formats_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_formats_test.cpp
  LIBS relievo_image relievo_test_support PkgConfig::PNG PkgConfig::TURBOJPEG)
relievo_test(image_formats_stb_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_formats_test.cpp
  LIBS relievo_bitmap_stb relievo_png_file_stb relievo_test_support PkgConfig::PNG
       PkgConfig::TURBOJPEG)
target_compile_definitions(image_formats_stb_test PRIVATE RELIEVO_STB_DECODER)
