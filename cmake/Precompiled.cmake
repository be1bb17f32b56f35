# Precompiled standard headers. Nearly every source file includes the same handful of standard
# headers, and parsing them is most of what a small file costs to compile: each group of
# targets below shares one precompiled header instead, built once per tree by a host target
# that compiles nothing else.
#
#   qv_precompiled_std(TARGET...)    the game's libraries, the kit and the programs
#   qv_precompiled_tests(TARGET)     a test program (GoogleTest as well; -O0 -g1)
#
# A header is only used with the flags it was built with; GCC quietly parses the headers
# itself otherwise (-Winvalid-pch says so), which costs time and nothing else. Configure with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to build without them, which shows a file that leans
# on the precompiled header for an #include of its own.
set(QV_STD_HEADERS <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <functional> <map> <memory> <numeric> <span> <string> <string_view> <utility> <vector>)

add_library(qv_std_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/PrecompiledHost.cpp)
# The warnings' flags count too: -Wpedantic changes what the compiler predefines.
qv_warnings(qv_std_pch)
target_precompile_headers(qv_std_pch PRIVATE ${QV_STD_HEADERS})

function(qv_precompiled_std)
  foreach(target ${ARGN})
    target_precompile_headers(${target} REUSE_FROM qv_std_pch)
  endforeach()
endfunction()

# The tests' options (tests/CMakeLists.txt): their own code needs no optimising.
set(QV_TEST_COMPILE_OPTIONS -O0 -g1)
add_library(qv_test_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/PrecompiledHost.cpp)
target_link_libraries(qv_test_pch PRIVATE GTest::gtest)
target_compile_options(qv_test_pch PRIVATE ${QV_TEST_COMPILE_OPTIONS})
qv_warnings(qv_test_pch)
set(QV_TEST_HEADERS <gtest/gtest.h> ${QV_STD_HEADERS} <filesystem>)
target_precompile_headers(qv_test_pch PRIVATE ${QV_TEST_HEADERS})

function(qv_precompiled_tests target)
  target_compile_options(${target} PRIVATE ${QV_TEST_COMPILE_OPTIONS})
  target_precompile_headers(${target} REUSE_FROM qv_test_pch)
endfunction()
