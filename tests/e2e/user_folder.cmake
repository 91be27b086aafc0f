# relievo --user-folder (the desktop entry's start) in an empty home, and the .deb installed,
# started from its desktop entry and removed (as root or with sudo without a password, else
# skipped). The package is the program as it ships: the sanitizers' build has no such test.
relievo_e2e_test(user_folder_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/user_folder_test.cpp)
target_compile_definitions(user_folder_e2e_test PRIVATE RELIEVO_BINARY="$<TARGET_FILE:relievo>")
add_dependencies(user_folder_e2e_test relievo relievo_manual)
if(RELIEVO_SANITIZE)
  set_property(TARGET user_folder_e2e_test APPEND PROPERTY COMPILE_DEFINITIONS
    RELIEVO_NO_PACKAGE_TEST=1)
endif()
