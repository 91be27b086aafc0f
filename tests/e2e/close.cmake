# One close request at a random moment of each of some hundreds of runs of the real program
# (at start, in a display switch, with a menu or the About box open), in eight batches that
# run side by side: some 25 s a batch here, 200 runs in all (80 under the sanitizers). Long
# repetitions: label soak too.
set(close_batches "")
foreach(batch RANGE 7)
  list(APPEND close_batches "Batches/CloseRequests.EveryRequestAtARandomMomentEndsTheProgramThroughTheHandshake/Batch${batch}  # GetParam() = ${batch}")
endforeach()
relievo_e2e_test(close_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/close_test.cpp TIMEOUT 300
  SOAK ${close_batches})
# The same batches with 2,000 runs, under the label close-soak, which `make test` leaves out
# and `make soak` runs.
math(EXPR close_soak_timeout "3600 * ${RELIEVO_TIMEOUT_FACTOR}")
gtest_discover_tests(close_e2e_test
  TEST_PREFIX "soak."
  TEST_LIST close_e2e_test_SOAK_TESTS
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/test-work/close_e2e_test
  DISCOVERY_MODE PRE_TEST
  PROPERTIES LABELS close-soak TIMEOUT ${close_soak_timeout}
             ENVIRONMENT RELIEVO_CLOSE_RUNS=2000)
