# The frame in the real program: title, picture, keys.
relievo_e2e_test(render_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_e2e_test.cpp)
