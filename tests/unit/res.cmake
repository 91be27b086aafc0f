# The resource tables, checked for what the program and the layer rely on.
relievo_test(res_unit_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/res_test.cpp
  LIBS relievo_res)
