# Registers a GoogleTest program with ctest by test suite (the first name of TEST(Suite, Name)):
# a suite's tests run in one process, so a sub-second test does not pay for a process start of
# its own (under the sanitizers half a second on an idle machine, seconds on a loaded one). A
# long suite is an entry of its own; quick ones share an entry named "SuiteA+SuiteB"
# (cmake/TestSuitesList.cmake, by tests/costs.txt). `ctest -R Suite` picks a suite's entry; one
# test alone runs as `bin/<program> --gtest_filter=Suite.Name`. The entries are listed when the
# program is built, and again when ctest starts if the grouping or the costs changed since.
#
#   qv_add_test_suites(TARGET [ENVIRONMENT VAR=VALUE...])
function(qv_add_test_suites target)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(list_file "${base}_suites_list.cmake")
  set(include_file "${base}_suites_include.cmake")
  # Lists the entries when the listing is missing or older than the program, this script, the
  # grouping or the costs. The build runs it as soon as the program is linked, beside the other
  # compiles, so that ctest does not start by running every program one after the other.
  set(content "")
  string(APPEND content
    "set(program [==[$<TARGET_FILE:${target}>]==])\n"
    "set(listing [==[${base}_suites.cmake]==])\n"
    "if(EXISTS \"\${program}\" AND (NOT EXISTS \"\${listing}\" OR NOT \"\${listing}\" IS_NEWER_THAN \"\${program}\"\n"
    "   OR NOT \"\${listing}\" IS_NEWER_THAN [==[${list_file}]==]\n"
    "   OR NOT \"\${listing}\" IS_NEWER_THAN [==[${PROJECT_SOURCE_DIR}/cmake/TestSuitesList.cmake]==]\n"
    "   OR NOT \"\${listing}\" IS_NEWER_THAN [==[${PROJECT_SOURCE_DIR}/tests/costs.txt]==]))\n"
    "  include([==[${PROJECT_SOURCE_DIR}/cmake/TestSuitesList.cmake]==])\n"
    "  qv_list_test_suites([==[${target}]==] \"\${program}\" \"\${listing}\"\n"
    "    [==[${CMAKE_CURRENT_BINARY_DIR}]==] [==[${ARG_ENVIRONMENT}]==]\n"
    "    [==[${PROJECT_SOURCE_DIR}/tests/costs.txt]==])\n"
    "endif()\n")
  file(GENERATE OUTPUT "${list_file}" CONTENT "${content}")
  add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_COMMAND} -P "${list_file}" VERBATIM)
  set(content "")
  string(APPEND content
    "if(EXISTS [==[$<TARGET_FILE:${target}>]==])\n"
    "  include([==[${list_file}]==])\n"
    "  include([==[${base}_suites.cmake]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${include_file}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
