# The commit the programs are built from, for their --version: found with git at every build (a
# build from sources without git history says "unknown"); -DTAV_BUILD_COMMIT=... names it instead.
set(TAV_BUILD_COMMIT "" CACHE STRING "commit the programs' --version names (default: from git)")
set(tav_commit_header ${CMAKE_BINARY_DIR}/generated/tav_build_commit.h)
add_custom_target(tav_build_commit
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${tav_commit_header}
          -DPROJECT_VERSION=${PROJECT_VERSION} -DCOMMIT=${TAV_BUILD_COMMIT}
          -P ${CMAKE_SOURCE_DIR}/cmake/build_commit.cmake
  BYPRODUCTS ${tav_commit_header}
  COMMENT "" VERBATIM)
target_include_directories(suite_common PRIVATE ${CMAKE_BINARY_DIR}/generated)
add_dependencies(suite_common tav_build_commit)
