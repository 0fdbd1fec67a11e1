# Precompiled headers. Most compile time goes into the system headers, the
# standard library and the class library; one precompiled set serves every
# target on the class library, and a second, with GoogleTest, every test
# target. Targets outside the class library compile as they are.

set(_quillet_pch_headers
  <windows.h> <commctrl.h> <commdlg.h> <ole2.h> <shlobj.h>
  <algorithm> <array> <atomic> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <cwchar>
  <functional> <map> <memory> <mutex> <set> <string> <string_view> <unordered_map> <utility> <vector>
  [["classlib/Afx.h"]])

function(_quillet_pch_host name)
  add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/PchHost.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE $<TARGET_PROPERTY:classlib,INTERFACE_COMPILE_OPTIONS>)
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

_quillet_pch_host(quillet_pch ${_quillet_pch_headers})
_quillet_pch_host(quillet_pch_tests ${_quillet_pch_headers} <gtest/gtest.h> <gmock/gmock.h>)
target_link_libraries(quillet_pch_tests PRIVATE GTest::gtest GTest::gmock)
target_compile_options(quillet_pch_tests PRIVATE ${QUILLET_TEST_OPTIMIZATION})

# _quillet_links_to(<target> <library> <result>): whether <target> links
# <library>, directly or through the libraries it links.
function(_quillet_links_to target library result)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current STREQUAL library)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      if(link AND NOT link MATCHES "NOTFOUND$" AND NOT link MATCHES "^\\$<")
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

# quillet_use_precompiled_headers(): gives every C++ target of the tree that
# stands on the class library the shared precompiled headers.
function(quillet_use_precompiled_headers)
  set(directories ${CMAKE_SOURCE_DIR})
  set(targets "")
  while(directories)
    list(POP_FRONT directories directory)
    get_property(here DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(below DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND targets ${here})
    list(APPEND directories ${below})
  endwhile()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       OR target MATCHES "^quillet_pch")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
      continue()
    endif()
    if(target STREQUAL "classlib")
      set(on_classlib TRUE)
    else()
      _quillet_links_to(${target} classlib on_classlib)
    endif()
    if(NOT on_classlib)
      continue()
    endif()
    _quillet_links_to(${target} GTest::gtest on_gtest)
    if(on_gtest)
      target_precompile_headers(${target} REUSE_FROM quillet_pch_tests)
    else()
      target_precompile_headers(${target} REUSE_FROM quillet_pch)
    endif()
  endforeach()
endfunction()
