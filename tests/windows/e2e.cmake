# The e2e tests of the Windows build: Linux programs in the Linux build, on the e2e harness
# (tests/e2e), that start RELIEVO_WINDOWS_EXE under Wine through wine-run.sh, each on an X
# server of its own, and drive it through XTest as a person does. Label windows (and e2e).
# They share the Wine prefix of this build folder, one test at a time (each stops what the
# last left running, so that Wine's services start on its own server).
set(RELIEVO_WINDOWS_EXE "" CACHE FILEPATH "relievo.exe, for the e2e tests under Wine")

add_library(relievo_e2e_harness_windows STATIC ${relievo_e2e_harness_parts})
target_include_directories(relievo_e2e_harness_windows PUBLIC
  ${CMAKE_SOURCE_DIR} ${X11_INCLUDE_DIR})
target_link_libraries(relievo_e2e_harness_windows PUBLIC GTest::gtest relievo_test_support
  ${X11_XTest_LIB} ${X11_Xfixes_LIB} ${X11_XRes_LIB} ${X11_LIBRARIES})
target_compile_definitions(relievo_e2e_harness_windows PRIVATE
  RELIEVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  RELIEVO_BINARY="${RELIEVO_WINDOWS_EXE}"
  RELIEVO_E2E_LAUNCHER="${CMAKE_CURRENT_LIST_DIR}/wine-run.sh"
  RELIEVO_E2E_WINE_PREFIX="${CMAKE_BINARY_DIR}/wineprefix")

set(relievo_windows_e2e_work ${CMAKE_BINARY_DIR}/test-work/windows_e2e_test)
file(MAKE_DIRECTORY ${relievo_windows_e2e_work})
add_executable(windows_e2e_test ${CMAKE_CURRENT_LIST_DIR}/e2e_test.cpp)
target_link_libraries(windows_e2e_test PRIVATE relievo_e2e_harness_windows GTest::gtest_main)
target_compile_definitions(windows_e2e_test PRIVATE
  RELIEVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" RELIEVO_WINDOWS_EXE="${RELIEVO_WINDOWS_EXE}"
  RELIEVO_E2E_WINE_PREFIX="${CMAKE_BINARY_DIR}/wineprefix")
gtest_discover_tests(windows_e2e_test
  WORKING_DIRECTORY ${relievo_windows_e2e_work}
  DISCOVERY_MODE PRE_TEST
  PROPERTIES LABELS windows TIMEOUT 180 RESOURCE_LOCK relievo_wine_prefix
    FIXTURES_REQUIRED windows_wine)
# The prefix's server stops after the last of them.
add_test(NAME windows_e2e_wine_cleanup COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh cleanup
  ${CMAKE_BINARY_DIR}/wineprefix)
set_tests_properties(windows_e2e_wine_cleanup PROPERTIES
  FIXTURES_CLEANUP windows_wine LABELS windows RESOURCE_LOCK relievo_wine_prefix)
