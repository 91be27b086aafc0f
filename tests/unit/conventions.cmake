# scripts/check-format and scripts/check-tidy (make check-format, make check) on scratch
# trees of their own, with the real clang-format and clang-tidy. They check the build's
# tooling, not the program (label build).
relievo_test(conventions_unit_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/conventions_test.cpp
  BUILD ScratchTree.CheckFormatNamesTheTrackedFilesThatDiffer
  ScratchTree.CheckFormatPassesACleanTreeAndHoldsTheIncludeOrder
  ScratchTree.CheckFormatFixRewritesTheFiles
  ScratchTree.CheckTidyFailsOnTheProgramsFindingsOnly
  ScratchTree.CheckTidyWantsTheBuildsCompileCommands)
