# The menus, accelerators, About box and creation-failure box of the real binary,
# driven with real X input.
include(${CMAKE_CURRENT_LIST_DIR}/harness.cmake)
# The hundred About boxes are a soak (label soak).
relievo_e2e_test(ui_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_test.cpp
  SOAK Accelerators.AHundredAboutBoxesLeaveNoXResourcesFilesOrMemoryBehind)
