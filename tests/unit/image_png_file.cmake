# PNG files as the program writes them (F12): whole, under their name only once complete,
# never over an existing name.
relievo_test(image_png_file_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_png_file_test.cpp
  LIBS relievo_image relievo_test_support)
# The same tests on the Windows build's encoder (stb_image_write), built here.
relievo_test(image_png_file_stb_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_png_file_test.cpp
  LIBS relievo_png_file_stb relievo_test_support)
