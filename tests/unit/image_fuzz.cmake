# The BMP fuzz target over its seeds and past findings, under AddressSanitizer
# and UndefinedBehaviorSanitizer, on a headless Mesa context (no display).
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
relievo_test(image_fuzz_smoke_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_fuzz_smoke_test.cpp
          ${CMAKE_SOURCE_DIR}/fuzz/bitmap_image_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/image/bitmap_image.cpp
          ${CMAKE_SOURCE_DIR}/tools/common/offscreen_gl.cpp
  LIBS OpenGL::GL OpenGL::GLU OpenGL::EGL)
target_compile_options(image_fuzz_smoke_test PRIVATE
  -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(image_fuzz_smoke_test PRIVATE -fsanitize=address,undefined)
