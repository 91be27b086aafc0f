# Vectors, matrices and the angle helpers, on values.
relievo_test(math_unit_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/math_test.cpp
  LIBS relievo_math)
