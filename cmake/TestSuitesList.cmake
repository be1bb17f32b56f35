# Run by ctest (through the file qv_add_test_suites writes): asks a test program for its
# tests and writes one ctest entry per suite into LISTING.
function(qv_list_test_suites target program listing workdir environment)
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
  # A suite of the same name in an earlier program is kept apart as "<program>.<suite>"
  # (ctest keeps only one test of a name).
  set(script "")
  foreach(suite IN LISTS suites)
    string(APPEND script
      "set(name [==[${suite}]==])\n"
      "if(DEFINED \"qv_suite \${name}\")\n"
      "  set(name [==[${target}.${suite}]==])\n"
      "endif()\n"
      "set(\"qv_suite \${name}\" 1)\n"
      "add_test(\"\${name}\" [==[${program}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties(\"\${name}\" PROPERTIES WORKING_DIRECTORY [==[${workdir}]==]"
      " ENVIRONMENT [==[${environment}]==])\n")
  endforeach()
  file(WRITE "${listing}" "${script}")
endfunction()
