# --vsync: the frames of the real binary wait for the display.
relievo_e2e_test(vsync_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/vsync_test.cpp)
