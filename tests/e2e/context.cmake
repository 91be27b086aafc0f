# The real program's log of its context, checked against a context this test
# makes through the layer on the same X server.
relievo_test(context_e2e_test LEVEL e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/context_test.cpp
  LIBS relievo_e2e_harness relievo_platform_testing)
