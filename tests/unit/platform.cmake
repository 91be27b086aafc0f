# The platform layer's model alone (relievo_platform_model, no SDL): window classes and
# records, posted messages, the menu model, the resource look-ups and a drop's entries.
relievo_test(platform_model_unit_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_model_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/platform_drop_entries_test.cpp
  LIBS relievo_platform_model relievo_res)
# The platform layer without a display: the queue, key state, characters,
# accelerators, mouse and window messages (SDL events pushed onto SDL's own
# queue), close requests kept for the next window, the clock and the screen's scale.
relievo_test(platform_unit_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_messages_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/platform_close_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/platform_clock_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/platform_screen_scale_test.cpp
  LIBS relievo_platform_testing relievo_res)
