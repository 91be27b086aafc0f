# Texture upload, resampling and the emboss textures on a real Mesa context
# through the layer (a hidden window under Xvfb).
relievo_test(image_textures_test LEVEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_textures_test.cpp
  LIBS relievo_image relievo_platform_testing relievo_test_support)
