# The real program at the edges: no X display, pictures and a log that cannot be used,
# standard error closed under it or descriptors closed from the start, a file-size limit,
# F12's picture watched as it is written (read back with libpng), signals at any moment.
relievo_e2e_test(robustness_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/robustness_test.cpp)
target_link_libraries(robustness_e2e_test PRIVATE PkgConfig::PNG)
