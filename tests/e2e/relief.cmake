# The relief in the running program, measured on its screen.
relievo_e2e_test(relief_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/relief_e2e_test.cpp)
