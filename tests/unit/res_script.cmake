# The Windows build's resources: the script tools/resource_script writes from res/'s tables,
# compiled by windres and read back, against the tables.
if(RELIEVO_TOOLS)  # tools/resource_script is a tool
  find_program(RELIEVO_WINDRES NAMES x86_64-w64-mingw32-windres REQUIRED)
  relievo_test(res_script_test LEVEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/res_script_test.cpp
    LIBS relievo_res relievo_platform)
  target_compile_definitions(res_script_test PRIVATE
    RELIEVO_RESOURCE_SCRIPT="$<TARGET_FILE:relievo_resource_script>"
    RELIEVO_WINDRES="${RELIEVO_WINDRES}")
  add_dependencies(res_script_test relievo_resource_script)
endif()
