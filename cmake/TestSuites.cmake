# Registers the CTest tests of one GoogleTest program when CTest starts: one
# test per test suite, so that a run starts one Wine process per suite rather
# than one per case, each in a test slot of its own (scripts/test.sh). The
# list is read from the program (--gtest_list_tests) and kept until the
# program is rebuilt.
#
# Included through the directory's TEST_INCLUDE_FILES; the include file written
# by quillet_add_test sets the QS_* variables.

function(quillet_write_suites)
  # In a test run of slots the listing runs in the first slot: no test runs yet.
  set(ENV{QUILLET_SLOT} 0)
  execute_process(
    COMMAND ${QS_RUNNER} ${QS_BUILD} ${QS_PROGRAM} --gtest_list_tests
    WORKING_DIRECTORY ${QS_WORKDIR}
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE status
    TIMEOUT 180)
  unset(ENV{QUILLET_SLOT})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${QS_PROGRAM} failed (${status}):\n${listing}")
  endif()

  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    string(REGEX REPLACE "\r$" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT suite MATCHES "^DISABLED_")
        list(APPEND suites "${suite}")
      endif()
    endif()
  endforeach()
  if(NOT suites)
    message(FATAL_ERROR "${QS_PROGRAM} listed no tests:\n${listing}")
  endif()

  set(script "")
  set(command "[==[${QS_RUNNER}]==] [==[${QS_BUILD}]==] [==[${QS_PROGRAM}]==]")
  set(properties "WORKING_DIRECTORY [==[${QS_WORKDIR}]==] TIMEOUT ${QS_TIMEOUT} RESOURCE_GROUPS slots:1 ${QS_PROPERTIES}")
  foreach(suite IN LISTS suites)
    set(test "${QS_NAME}/${suite}")
    string(APPEND script "add_test([==[${test}]==] ${command} [==[--gtest_filter=${suite}.*]==])\n")
    string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES ${properties})\n")
  endforeach()
  file(WRITE "${QS_LIST_FILE}" "${script}")
endfunction()

if(NOT EXISTS "${QS_PROGRAM}")
  add_test("${QS_NAME}_NOT_BUILT" "${QS_NAME}_NOT_BUILT")
elseif(NOT EXISTS "${QS_LIST_FILE}" OR "${QS_PROGRAM}" IS_NEWER_THAN "${QS_LIST_FILE}")
  quillet_write_suites()
  include("${QS_LIST_FILE}")
else()
  include("${QS_LIST_FILE}")
endif()
