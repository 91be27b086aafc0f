# The tree's layers: which folder includes which, SDL, ImGui and X11 only in
# platform/ (each in its own part of it, none in the model's library), no test hook in the program (nm on the built binary), and the
# build's structure (a missing library, program or folder fails the configure
# step: copies of the tree configured with this build's cmake).
# Each configure case runs a whole configure step (some 2 s each here, 11 s for
# the cases together, far longer on a loaded machine): more than a unit test's time. They
# check the build's wiring, not the program (label build).
relievo_test(layering_unit_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/layering_test.cpp
  TIMEOUT 240 BUILD Configure.TheUnchangedTreeConfigures
  Configure.AMissingTargetOrFolderFailsTheConfigureStep)
target_compile_definitions(layering_unit_test PRIVATE
  RELIEVO_CMAKE="${CMAKE_COMMAND}"
  RELIEVO_C_COMPILER="${CMAKE_C_COMPILER}"
  RELIEVO_CXX_COMPILER="${CMAKE_CXX_COMPILER}"
  RELIEVO_NM="${CMAKE_NM}"
  RELIEVO_BINARY="$<TARGET_FILE:relievo>"
  RELIEVO_PLATFORM_TESTING="$<TARGET_FILE:relievo_platform_testing>"
  RELIEVO_PLATFORM_MODEL="$<TARGET_FILE:relievo_platform_model>"
  RELIEVO_STATE_TESTING="$<TARGET_FILE:relievo_state_testing>")
add_dependencies(layering_unit_test relievo relievo_platform_testing relievo_platform_model
  relievo_state_testing)
