# Registers a GoogleTest program with ctest by test suite (the first name of TEST(Suite, Name)):
# a suite's tests run in one process, so a sub-second test does not pay for a process start of
# its own (under the sanitizers half a second on an idle machine, seconds on a loaded one). A
# long suite is an entry of its own; quick ones share an entry named "SuiteA+SuiteB"
# (cmake/TestSuitesList.cmake, by tests/costs.txt). `ctest -R Suite` picks a suite's entry; one
# test alone runs as `bin/<program> --gtest_filter=Suite.Name`. The entries are listed when
# ctest starts, again only after the program was rebuilt or the costs changed.
#
#   qv_add_test_suites(TARGET [ENVIRONMENT VAR=VALUE...])
function(qv_add_test_suites target)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(include_file "${base}_suites_include.cmake")
  set(content "")
  string(APPEND content
    "set(program [==[$<TARGET_FILE:${target}>]==])\n"
    "set(listing [==[${base}_suites.cmake]==])\n"
    "if(EXISTS \"\${program}\")\n"
    "  if(NOT EXISTS \"\${listing}\" OR NOT \"\${listing}\" IS_NEWER_THAN \"\${program}\"\n"
    "     OR NOT \"\${listing}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\"\n"
    "     OR NOT \"\${listing}\" IS_NEWER_THAN [==[${PROJECT_SOURCE_DIR}/cmake/TestSuitesList.cmake]==]\n"
    "     OR NOT \"\${listing}\" IS_NEWER_THAN [==[${PROJECT_SOURCE_DIR}/tests/costs.txt]==])\n"
    "    include([==[${PROJECT_SOURCE_DIR}/cmake/TestSuitesList.cmake]==])\n"
    "    qv_list_test_suites([==[${target}]==] \"\${program}\" \"\${listing}\"\n"
    "      [==[${CMAKE_CURRENT_BINARY_DIR}]==] [==[${ARG_ENVIRONMENT}]==]\n"
    "      [==[${PROJECT_SOURCE_DIR}/tests/costs.txt]==])\n"
    "  endif()\n"
    "  include(\"\${listing}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${include_file}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
