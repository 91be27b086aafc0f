# The BMP fuzz target over its seeds and past findings, on a headless Mesa
# context (no display). The target's checks run under AddressSanitizer and
# UndefinedBehaviorSanitizer; the reader is the program's relievo_bitmap, which
# is itself instrumented in the sanitizer build (RELIEVO_SANITIZE) and in `make fuzz`.
relievo_test(image_fuzz_smoke_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_fuzz_smoke_test.cpp
          ${CMAKE_SOURCE_DIR}/fuzz/bitmap_image_fuzz.cpp
  LIBS relievo_bitmap relievo_test_support)
target_compile_options(image_fuzz_smoke_test PRIVATE
  -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(image_fuzz_smoke_test PRIVATE -fsanitize=address,undefined)
