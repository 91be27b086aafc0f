# scripts/install-deps run against stand-ins for dpkg-query, id and apt-get on its PATH: what it
# prints for a user who can neither be root nor use sudo, against what it runs as root.
relievo_test(install_deps_unit_test LEVEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/install_deps_test.cpp)
