# Every header of the program's folders compiles on its own: one generated
# translation unit a header, which includes it twice (so that its include guard
# is checked too) and nothing before it. A header that only compiles after
# another one fails the build. The translation units are compiled with the
# build's warnings (and -Werror where it is on) into an object library that
# nothing links.
set(relievo_header_folders app state log math view image render gl res platform)
set(relievo_header_sources "")
foreach(folder ${relievo_header_folders})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  # The Windows port's headers need the system's own (make windows builds them).
  list(FILTER headers EXCLUDE REGEX "^platform/windows/")
  foreach(header ${headers})
    set(source ${CMAKE_BINARY_DIR}/header-check/${header}.cpp)
    set(text "// Generated: ${header} compiles on its own.\n#include \"${header}\"\n#include \"${header}\"\n")
    # Written only when it changes, so that a reconfigure rebuilds nothing.
    if(EXISTS ${source})
      file(READ ${source} old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${source} "${text}")
    endif()
    list(APPEND relievo_header_sources ${source})
  endforeach()
endforeach()
add_library(relievo_header_check OBJECT ${relievo_header_sources})
target_link_libraries(relievo_header_check PRIVATE
  relievo_app relievo_platform_testing relievo_state_testing)
