# The end-to-end harness (tests/e2e/harness.h) and relievo_e2e_test(), which
# every tests/e2e/<area>.cmake uses:
#   relievo_e2e_test(<name> SOURCES <files...> [TIMEOUT <seconds>] [SOAK <tests...>])
# registers a test of the real relievo binary, label e2e (SOAK as for relievo_test,
# tests/CMakeLists.txt). Included before the
# area files, so the order of the file glob does not matter.
include_guard(GLOBAL)

# XTest drives the program, XFixes reads the cursor and X-Resource counts the
# program's X resources: without them the e2e level cannot be built.
foreach(part XTest Xfixes XRes)
  if(NOT X11_${part}_FOUND)
    message(FATAL_ERROR "The e2e tests need the X11 ${part} library and headers (scripts/install-deps)")
  endif()
endforeach()

# Its parts, a file each: harness.h says which holds what.
set(relievo_e2e_harness_parts server program input window_watch resources log_lines waits)
list(TRANSFORM relievo_e2e_harness_parts PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(TRANSFORM relievo_e2e_harness_parts APPEND .cpp)
add_library(relievo_e2e_harness STATIC ${relievo_e2e_harness_parts})
target_include_directories(relievo_e2e_harness PUBLIC ${CMAKE_SOURCE_DIR} ${X11_INCLUDE_DIR})
target_link_libraries(relievo_e2e_harness PUBLIC GTest::gtest relievo_test_support ${X11_XTest_LIB}
  ${X11_Xfixes_LIB} ${X11_XRes_LIB} ${X11_LIBRARIES})
target_compile_definitions(relievo_e2e_harness PRIVATE
  RELIEVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  RELIEVO_BINARY="$<TARGET_FILE:relievo>")
add_dependencies(relievo_e2e_harness relievo)
if(RELIEVO_SANITIZE)
  # Under the sanitizers the program's exit status includes LeakSanitizer's verdict;
  # the harness runs it with the libraries kept loaded and the suppressions of
  # sanitizer.supp (both explained there).
  target_compile_definitions(relievo_e2e_harness PRIVATE
    RELIEVO_E2E_KEEP_LIBRARIES="$<TARGET_FILE:relievo_keep_libraries>"
    RELIEVO_E2E_SUPPRESSIONS="${CMAKE_CURRENT_LIST_DIR}/sanitizer.supp")
  add_dependencies(relievo_e2e_harness relievo_keep_libraries)
endif()

function(relievo_e2e_test name)
  cmake_parse_arguments(E "" "TIMEOUT" "SOURCES;SOAK" ${ARGN})
  set(options "")
  if(E_TIMEOUT)
    list(APPEND options TIMEOUT ${E_TIMEOUT})
  endif()
  if(E_SOAK)
    list(APPEND options SOAK ${E_SOAK})
  endif()
  relievo_test(${name} LEVEL e2e SOURCES ${E_SOURCES} LIBS relievo_e2e_harness ${options})
endfunction()
