# The UI at the screen's resolution: the real binary on servers of other resolutions and with
# the X resource Xft.dpi set.
relievo_e2e_test(screen_scale_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen_scale_test.cpp)
