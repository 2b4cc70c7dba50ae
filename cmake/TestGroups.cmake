# CTest runs a GoogleTest program once per group of its tests rather than once per test: a
# program of the sanitizer build spends about a second starting and ending (loading, the
# sanitizers' set-up, the leak check at exit), more than most tests take. A group is a
# test suite, run with --gtest_filter=Suite.*; each test still passes or fails on its own
# in the program's report, and a group fails when any of its tests does.
#
# tlm_add_test_groups(target
#   [CHUNK n]               value-parameterised suites are split by the part of the
#                           parameter before its first "_" and then into groups of at most n
#                           tests (the sheet harness: one file per group, a few ranges each)
#   [COST c]                CTest's cost of one test of the target (longer groups start first)
#   [EXCLUDE_SUITES s ...]  suites left out (run by a test of their own)
#   [ENVIRONMENT v=x ...]   more variables of every group's environment
#   [FIXTURES_REQUIRED f])  a fixture every group needs
#
# The groups are listed after each build of the target (as gtest_discover_tests lists
# tests), so a new test or suite joins without an edit here.

set(TLM_TEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestGroupsList.cmake)

function(tlm_add_test_groups target)
  cmake_parse_arguments(arg "" "CHUNK;COST;FIXTURES_REQUIRED" "EXCLUDE_SUITES;ENVIRONMENT" ${ARGN})
  if(NOT arg_CHUNK)
    set(arg_CHUNK 0)
  endif()
  if(NOT arg_COST)
    set(arg_COST 1)
  endif()
  string(JOIN "," excluded ${arg_EXCLUDE_SUITES})
  set(groups_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
  # The environment and the fixture travel to the listing script in a file of their own.
  set(environment "QT_QPA_PLATFORM=offscreen" ${arg_ENVIRONMENT})
  file(GENERATE OUTPUT ${properties_file} CONTENT
    "set(environment [==[${environment}]==])\nset(fixture [==[${arg_FIXTURES_REQUIRED}]==])\n")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D EXECUTABLE=$<TARGET_FILE:${target}>
      -D OUTPUT=${groups_file}
      -D TARGET=${target}
      -D CHUNK=${arg_CHUNK}
      -D COST=${arg_COST}
      "-D EXCLUDE_SUITES=${excluded}"
      -D PROPERTIES_FILE=${properties_file}
      -P ${TLM_TEST_GROUPS_SCRIPT}
    BYPRODUCTS ${groups_file}
    VERBATIM)
  file(WRITE ${include_file}
    "if(EXISTS \"${groups_file}\")\n"
    "  include(\"${groups_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
