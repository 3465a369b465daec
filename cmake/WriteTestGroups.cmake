# Writes the ctest entries of one GoogleTest binary, one per suite (see TestGroups.cmake):
#   cmake -DTEST_BINARY=... -DWORKING_DIR=... -DOUTPUT=... -DEACH_CASE=REGEX -DSLOW=REGEX -DTIMEOUT=S
#         -P WriteTestGroups.cmake
execute_process(
  COMMAND "${TEST_BINARY}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT 120
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "error: ${TEST_BINARY} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

# Suite lines are "Suite." and case lines "  Case"; either may end in a "# TypeParam = ..." or
# "# GetParam() = ..." comment, which is all that can hold a ';' or a bracket.
string(REGEX REPLACE "[ \t]*#[^\n]*" "" listing "${listing}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${suite}" key)
    list(APPEND suites "${suite}")
    set(cases_${key} "")
  elseif(line MATCHES "^  +([^ ]+)$" AND NOT suite STREQUAL "")
    list(APPEND cases_${key} "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "# Written by cmake/WriteTestGroups.cmake from ${TEST_BINARY} --gtest_list_tests\n")
set(entries 0)
function(add_entry name filter cost)
  string(APPEND script
    "add_test([==[${name}]==] [==[${TEST_BINARY}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
    " TIMEOUT ${TIMEOUT} COST ${cost}${ARGN})\n")
  math(EXPR entries "${entries} + 1")
  set(script "${script}" PARENT_SCOPE)
  set(entries ${entries} PARENT_SCOPE)
endfunction()

foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" key)
  set(cases ${cases_${key}})
  list(LENGTH cases count)
  if(count EQUAL 0 OR suite MATCHES "^DISABLED_")
    continue()
  endif()
  list(FILTER cases EXCLUDE REGEX "^DISABLED_")
  set(labels "")
  if(NOT SLOW STREQUAL "" AND suite MATCHES "${SLOW}")
    set(labels " LABELS slow")
  endif()
  if(NOT EACH_CASE STREQUAL "" AND suite MATCHES "${EACH_CASE}")
    # Slow cases start first on a fresh tree, so the last one to finish is not a long one.
    foreach(case IN LISTS cases)
      add_entry("${suite}.${case}" "${suite}.${case}" 100 "${labels} SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
    endforeach()
  else()
    # No skip rule here: one skipped case must not mark the cases that ran as not run.
    add_entry("${suite}" "${suite}.*" ${count} "${labels}")
  endif()
endforeach()
if(entries EQUAL 0)
  message(FATAL_ERROR "error: ${TEST_BINARY} lists no tests")
endif()

# Only a changed list rewrites the file, so ctest reads a whole one even during a relink.
set(temporary "${OUTPUT}.new")
file(WRITE "${temporary}" "${script}")
file(COPY_FILE "${temporary}" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${temporary}")
