# Lists the tests of a GoogleTest program and writes the CTest file of its groups (see
# TestGroups.cmake). Run after each build of the program:
#   cmake -D EXECUTABLE=... -D OUTPUT=... -D TARGET=... -D CHUNK=n -D COST=c
#         -D EXCLUDE_SUITES=a,b -D PROPERTIES_FILE=... -P TestGroupsList.cmake

cmake_minimum_required(VERSION 3.22)
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${EXECUTABLE} --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT 300)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()
include(${PROPERTIES_FILE})
string(REPLACE "," ";" EXCLUDE_SUITES "${EXCLUDE_SUITES}")

# Suites in the order listed, with their tests.
set(suites)
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
  # A comment of a parameterised test or suite ("  # GetParam() = ...") is not part of its name.
  string(REGEX REPLACE "#.*$" "" line "${line}")
  string(STRIP "${line}" name)
  if(name STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^[^ ]")
    # "Suite." opens a suite.
    string(REGEX REPLACE "\\.$" "" suite "${name}")
    if(suite IN_LIST EXCLUDE_SUITES)
      set(suite "")
    else()
      list(APPEND suites "${suite}")
      set(tests_${suite})
    endif()
  elseif(NOT suite STREQUAL "" AND NOT name MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
    # A disabled test is listed but not run.
    list(APPEND tests_${suite} "${name}")
  endif()
endforeach()

set(text "# Made by TestGroupsList.cmake from ${EXECUTABLE} --gtest_list_tests; do not edit.\n")
set(total 0)

# One group: its name, the filter that selects exactly its tests and their number.
macro(add_group group_name filter count)
  math(EXPR group_cost "${count} * ${COST}")
  string(APPEND text
    "add_test([==[${group_name}]==] \"${EXECUTABLE}\" [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${group_name}]==] PROPERTIES\n"
    "  ENVIRONMENT \"${environment}\"\n"
    "  FAIL_REGULAR_EXPRESSION [==[Running 0 tests from]==]\n"
    "  LABELS ${TARGET}\n"
    "  COST ${group_cost}")
  if(NOT fixture STREQUAL "")
    string(APPEND text "\n  FIXTURES_REQUIRED ${fixture}")
  endif()
  string(APPEND text ")\n")
  math(EXPR total "${total} + ${count}")
endmacro()

foreach(suite IN LISTS suites)
  set(tests ${tests_${suite}})
  list(LENGTH tests count)
  if(count EQUAL 0)
    continue()
  endif()
  list(GET tests 0 first)
  if(CHUNK GREATER 0 AND first MATCHES "/")
    # Value-parameterised: by test and by the parameter's part before its first "_".
    set(keys)
    foreach(test IN LISTS tests)
      string(REGEX REPLACE "^([^/]*)/([^_]*).*$" "\\1/\\2" key "${test}")
      string(MAKE_C_IDENTIFIER "${key}" id)
      if(NOT key IN_LIST keys)
        list(APPEND keys "${key}")
        set(members_${id})
      endif()
      list(APPEND members_${id} "${suite}.${test}")
    endforeach()
    foreach(key IN LISTS keys)
      string(MAKE_C_IDENTIFIER "${key}" id)
      list(LENGTH members_${id} size)
      set(part 1)
      set(index 0)
      while(index LESS size)
        set(chunk)
        set(taken 0)
        while(index LESS size AND taken LESS CHUNK)
          list(GET members_${id} ${index} member)
          list(APPEND chunk "${member}")
          math(EXPR index "${index} + 1")
          math(EXPR taken "${taken} + 1")
        endwhile()
        string(JOIN ":" filter ${chunk})
        add_group("${suite}.${key}#${part}" "${filter}" ${taken})
        math(EXPR part "${part} + 1")
      endwhile()
    endforeach()
  else()
    add_group("${suite}" "${suite}.*" ${count})
  endif()
endforeach()

file(WRITE "${OUTPUT}" "${text}")
message(STATUS "${TARGET}: ${total} tests in CTest groups")
