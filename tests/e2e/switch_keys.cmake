# Keys across a display switch in the real binary: a motion key held through it, synthetic
# Escapes sent to each new window.
relievo_e2e_test(switch_keys_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/switch_keys_test.cpp)
