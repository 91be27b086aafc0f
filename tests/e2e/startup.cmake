# Start-up and the close handshake of the real binary.
relievo_e2e_test(startup_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_test.cpp)
