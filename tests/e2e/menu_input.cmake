# The menus in the hand: the pointer's highlight and slide, the keyboard's menu mode,
# mnemonics, and Escape, on the real binary with real X input.
relievo_e2e_test(menu_input_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_input_test.cpp)
