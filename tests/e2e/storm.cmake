# The real program under a seeded storm of mixed real input (keys, Alt combinations, F10,
# Escape, clicks on the menus and the plane): no abort, no signal, no hang.
relievo_e2e_test(storm_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/storm_test.cpp
  SOAK InputStorm.ThousandsOfMixedEventsNeverAbortHangOrKillTheProgram)
