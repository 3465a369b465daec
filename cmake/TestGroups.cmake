# One ctest entry per GoogleTest suite instead of one per case: each start of the sanitized test
# binary costs far more than most cases, so CI on two cores spends its time starting processes.
#
#   rollcourse_add_test_groups(TARGET
#     [EACH_CASE REGEX]   suites whose name matches get one entry per case (the slow ones, so
#                         that ctest -j can spread them over the cores)
#     [SLOW REGEX]        the entries of matching suites get the label "slow" (ctest -LE slow
#                         leaves them out)
#     [TIMEOUT SECONDS])  per entry
#
# The list is read from the built binary (--gtest_list_tests) after every link, as
# gtest_discover_tests does. A suite entry is named as the suite ("KeyValueStoreTest",
# "Content/ShippedScenario"), a case entry as "Suite.Case"; the output of a failed entry names
# each failed case on a "[  FAILED  ] Suite.Case" line.
function(rollcourse_add_test_groups target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EACH_CASE;SLOW;TIMEOUT" "")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  set(groups_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_groups_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}"
      "-DTEST_BINARY=$<TARGET_FILE:${target}>"
      "-DWORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
      "-DOUTPUT=${groups_file}"
      "-DEACH_CASE=${arg_EACH_CASE}"
      "-DSLOW=${arg_SLOW}"
      "-DTIMEOUT=${arg_TIMEOUT}"
      -P "${CMAKE_SOURCE_DIR}/cmake/WriteTestGroups.cmake"
    BYPRODUCTS "${groups_file}"
    COMMENT "Listing the test suites of ${target}"
    VERBATIM)
  # Before the first build there is no list; one failing entry says so instead of an empty run.
  file(WRITE "${include_file}"
    "if(EXISTS \"${groups_file}\")\n"
    "  include(\"${groups_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
