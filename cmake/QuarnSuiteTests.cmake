# Read by ctest: lists the tests of one GoogleTest program and registers one
# ctest entry for each test suite, which runs the suite's tests in one process.
# A program start costs more than most tests, so one process per test would
# spend most of a run on starting programs.
#
# Set by the file that includes this one: _exe, _prefix, _labels, _env,
# _timeout.
if(NOT EXISTS "${_exe}")
  add_test("${_prefix}NOT_BUILT" "${_exe}")
  return()
endif()
foreach(_kv IN LISTS _env)
  if(_kv MATCHES "^([^=]+)=(.*)$")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endif()
endforeach()
execute_process(
  COMMAND "${_exe}" --gtest_list_tests
  OUTPUT_VARIABLE _out
  ERROR_VARIABLE _err
  RESULT_VARIABLE _rv
  TIMEOUT 120)
if(NOT _rv EQUAL 0)
  # The listing failed: one entry that runs the whole program shows why.
  add_test("${_prefix}LISTING_FAILED" "${_exe}")
  set_tests_properties("${_prefix}LISTING_FAILED" PROPERTIES
    LABELS "${_labels}" TIMEOUT ${_timeout} ENVIRONMENT "${_env}")
  return()
endif()
string(REPLACE ";" "\\;" _out "${_out}")
string(REPLACE "\n" ";" _lines "${_out}")
foreach(_line IN LISTS _lines)
  # A suite line starts in the first column ("Suite." or "Prefix/Suite.  # TypeParam = ...");
  # the tests below it are indented.
  if(_line MATCHES "^([^ #][^ ]*)\\.")
    set(_suite "${CMAKE_MATCH_1}")
    set(_name "${_prefix}${_suite}")
    add_test("${_name}" "${_exe}" "--gtest_filter=${_suite}.*")
    set_tests_properties("${_name}" PROPERTIES
      LABELS "${_labels}" TIMEOUT ${_timeout} ENVIRONMENT "${_env}")
  endif()
endforeach()
