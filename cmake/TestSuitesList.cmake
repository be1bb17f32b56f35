# Run by ctest (through the file qv_add_test_suites writes): asks a test program for its
# tests and writes its ctest entries into LISTING. A suite that takes long (COSTS, the
# seconds each suite took under the sanitizers; one missing there counts as long) is an entry
# of its own, named after it. The quick ones run together, a few seconds' worth to a process,
# in one entry named after all of them ("SuiteA+SuiteB"): a process start costs half a second
# under the sanitizers (they register every instrumented global at the start and scan tens of
# megabytes for leaks at the end), more than most suites take. `ctest -R SuiteB` still picks
# the entry.
set(QV_SUITE_GROUP_MS 8000)
set(QV_SUITE_GROUP_MAX 12)

# The seconds of COSTS's "name seconds" lines as whole milliseconds, in qv_cost_<name>.
macro(qv_read_suite_costs costs)
  if(EXISTS "${costs}")
    file(STRINGS "${costs}" cost_lines REGEX "^[^#]")
    foreach(line IN LISTS cost_lines)
      if(line MATCHES "^([^ ]+) +([0-9]+)\\.?([0-9]*)$")
        set(ms "${CMAKE_MATCH_3}000")
        string(SUBSTRING "${ms}" 0 3 ms)
        math(EXPR ms "${CMAKE_MATCH_2} * 1000 + 1${ms} - 1000")
        set("qv_cost_${CMAKE_MATCH_1}" ${ms})
      endif()
    endforeach()
  endif()
endmacro()

function(qv_list_test_suites target program listing workdir environment costs)
  execute_process(COMMAND "${program}" --gtest_list_tests
    WORKING_DIRECTORY "${workdir}" TIMEOUT 60
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    # An entry that fails, so that the run reports the program instead of passing without it.
    message(WARNING "${program} --gtest_list_tests failed (${result}):\n${output}${errors}")
    file(WRITE "${listing}" "add_test(${target}_CANNOT_LIST ${target}_CANNOT_LIST)\n")
    return()
  endif()
  # Suites are the unindented lines, "Suite." or "Prefix/Suite.  # TypeParam = ...".
  string(REPLACE ";" "" output "${output}")
  string(REGEX REPLACE "\r?\n" ";" lines "${output}")
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #]+)\\.( |$)")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  qv_read_suite_costs("${costs}")

  # Entries: each a list of suites, the long ones alone, the quick ones gathered in order.
  set(entries "")
  set(group "")
  set(group_ms 0)
  set(group_size 0)
  foreach(suite IN LISTS suites)
    set(ms "${qv_cost_${suite}}")
    if(ms STREQUAL "" OR ms GREATER_EQUAL QV_SUITE_GROUP_MS)
      list(APPEND entries "${suite}")
      continue()
    endif()
    if(group STREQUAL "")
      set(group "${suite}")
    else()
      string(APPEND group "+${suite}")
    endif()
    math(EXPR group_ms "${group_ms} + ${ms}")
    math(EXPR group_size "${group_size} + 1")
    if(group_ms GREATER_EQUAL QV_SUITE_GROUP_MS OR group_size EQUAL QV_SUITE_GROUP_MAX)
      list(APPEND entries "${group}")
      set(group "")
      set(group_ms 0)
      set(group_size 0)
    endif()
  endforeach()
  if(NOT group STREQUAL "")
    list(APPEND entries "${group}")
  endif()

  # An entry of the same name in an earlier program is kept apart as "<program>.<name>"
  # (ctest keeps only one test of a name).
  set(script "")
  foreach(entry IN LISTS entries)
    string(REPLACE "+" ".*:" filter "${entry}.*")
    string(APPEND script
      "set(name [==[${entry}]==])\n"
      "if(DEFINED \"qv_suite \${name}\")\n"
      "  set(name [==[${target}.${entry}]==])\n"
      "endif()\n"
      "set(\"qv_suite \${name}\" 1)\n"
      "add_test(\"\${name}\" [==[${program}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties(\"\${name}\" PROPERTIES WORKING_DIRECTORY [==[${workdir}]==]"
      " ENVIRONMENT [==[${environment}]==])\n")
  endforeach()
  file(WRITE "${listing}" "${script}")
endfunction()
