# The bar's popups as a user reads them: wide enough for their texts, and closed by a click on
# the open title; the real binary with real X input.
relievo_e2e_test(menu_popups_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_popups_test.cpp)
