# The workbench in the real binary: F12's picture, read back with libpng.
relievo_e2e_test(workbench_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/workbench_test.cpp)
target_link_libraries(workbench_e2e_test PRIVATE PkgConfig::PNG)
