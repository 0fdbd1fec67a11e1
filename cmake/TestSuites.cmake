# Registers the CTest tests of one GoogleTest program when CTest starts: one
# test per test suite, so that a run starts one Wine process per suite rather
# than one per case. Cases whose full name matches the clipboard filter run as
# a test of their own under the clipboard lock. The list is read from the
# program (--gtest_list_tests) and kept until the program is rebuilt.
#
# Included through the directory's TEST_INCLUDE_FILES; the include file written
# by quillet_add_test sets the QS_* variables.

function(quillet_glob_regex glob out)
  string(REGEX REPLACE "([][+.()^$|\\\\{}])" "\\\\\\1" regex "${glob}")
  string(REPLACE "*" ".*" regex "${regex}")
  string(REPLACE "?" "." regex "${regex}")
  set(${out} "^${regex}$" PARENT_SCOPE)
endfunction()

function(quillet_write_suites)
  execute_process(
    COMMAND ${QS_RUNNER} ${QS_BUILD} ${QS_PROGRAM} --gtest_list_tests
    WORKING_DIRECTORY ${QS_WORKDIR}
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE status
    TIMEOUT 180)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${QS_PROGRAM} failed (${status}):\n${listing}")
  endif()

  set(clip_regex "")
  if(QS_CLIPBOARD)
    quillet_glob_regex("${QS_CLIPBOARD}" clip_regex)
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
      list(APPEND suites "${suite}")
      set(plain_${suite} 0)
      set(clip_${suite} "")
    elseif(suite AND line MATCHES "^  ([^ ]+)$")
      set(case "${CMAKE_MATCH_1}")
      if(case MATCHES "^DISABLED_" OR suite MATCHES "^DISABLED_")
        continue()
      endif()
      if(clip_regex AND "${suite}.${case}" MATCHES "${clip_regex}")
        list(APPEND clip_${suite} "${suite}.${case}")
      else()
        math(EXPR plain_${suite} "${plain_${suite}} + 1")
      endif()
    endif()
  endforeach()
  if(NOT suites)
    message(FATAL_ERROR "${QS_PROGRAM} listed no tests:\n${listing}")
  endif()

  set(script "")
  set(command "[==[${QS_RUNNER}]==] [==[${QS_BUILD}]==] [==[${QS_PROGRAM}]==]")
  set(properties "WORKING_DIRECTORY [==[${QS_WORKDIR}]==] TIMEOUT ${QS_TIMEOUT} ${QS_PROPERTIES}")
  foreach(suite IN LISTS suites)
    set(test "${QS_NAME}/${suite}")
    if(plain_${suite} GREATER 0)
      set(filter "${suite}.*")
      if(clip_${suite})
        string(APPEND filter "-${QS_CLIPBOARD}")
      endif()
      string(APPEND script "add_test([==[${test}]==] ${command} [==[--gtest_filter=${filter}]==])\n")
      string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES ${properties})\n")
    endif()
    if(clip_${suite})
      list(JOIN clip_${suite} ":" filter)
      string(APPEND script "add_test([==[${test}:clipboard]==] ${command} [==[--gtest_filter=${filter}]==])\n")
      string(APPEND script "set_tests_properties([==[${test}:clipboard]==] PROPERTIES ${properties} RESOURCE_LOCK clipboard)\n")
    endif()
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
