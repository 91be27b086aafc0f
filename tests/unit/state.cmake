# The program-wide variables at start and the tests' reset of them.
relievo_test(state_unit_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/state_test.cpp
  LIBS relievo_state_testing)
