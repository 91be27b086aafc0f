# The golden pictures (label golden): every stage of the real frame against
# the references in tests/golden/references/, rewritten by `make goldens`. The
# same pictures must come out when llvmpipe rasterises on one thread.
relievo_test(golden_test LEVEL golden
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/golden_test.cpp
  LIBS relievo_frame_capture)
# The second run of the same tests, with the level's time-out and, under the
# sanitizers, relievo_test()'s LeakSanitizer options.
math(EXPR golden_timeout "${RELIEVO_TIMEOUT_golden} * ${RELIEVO_TIMEOUT_FACTOR}")
set(golden_sanitizer "")
if(RELIEVO_SANITIZE)
  set(golden_sanitizer ENVIRONMENT_MODIFICATION
    "LSAN_OPTIONS=set:${RELIEVO_LSAN_OPTIONS}")
endif()
gtest_discover_tests(golden_test
  TEST_PREFIX "OneThread."
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/test-work/golden_test
  DISCOVERY_MODE PRE_TEST
  PROPERTIES LABELS golden TIMEOUT ${golden_timeout} ENVIRONMENT LP_NUM_THREADS=1 ${golden_sanitizer})
