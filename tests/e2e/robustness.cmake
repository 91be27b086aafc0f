# The real program at the edges: no X display, pictures and a log that cannot be used,
# standard error closed under it, a hang-up.
relievo_e2e_test(robustness_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/robustness_test.cpp)
