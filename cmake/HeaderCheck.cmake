# Every header of the tree compiles by itself. The libraries compile their files in unity
# batches over a precompiled header, where a header that uses a name without including its
# header still builds as long as a neighbour of its batch included it, until the batches
# change. Here each header gets a source file of its own that only includes it, compiled
# outside any batch, so that such a header stops the build and is named.
#
# Once is enough: the sanitizer tree runs it, built with Clang, whose precompiled header is read
# as the check needs it where GCC's is loaded whole (64 MB) before each header, so the check
# takes half the processor time it took in the release tree. Both compilers read the same
# standard library, so a header that stands alone with one stands alone with the other.
# -DQV_HEADER_CHECK=OFF leaves it out.
option(QV_HEADER_CHECK "Compile every header of the tree alone" ON)

function(qv_header_check)
  if(NOT QV_HEADER_CHECK OR NOT QV_SANITIZE)
    return()
  endif()
  set(folders platform engine world ui game programme race raceday stable breeding events news
      screens honours versus tools tests fuzz)
  if(QV_BENCH)
    list(APPEND folders bench)
  endif()
  set(headers)
  foreach(folder ${folders})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND headers ${found})
  endforeach()
  list(SORT headers)
  set(dir ${CMAKE_BINARY_DIR}/header-check)
  set(sources)
  set(test_sources)
  foreach(header ${headers})
    string(MAKE_C_IDENTIFIER ${header} name)
    # Written only when it changes, so a configure recompiles nothing.
    file(CONFIGURE OUTPUT ${dir}/${name}.cpp CONTENT "#include \"${header}\"\n")
    if(header MATCHES "^tests/")
      list(APPEND test_sources ${dir}/${name}.cpp)
    else()
      list(APPEND sources ${dir}/${name}.cpp)
    endif()
  endforeach()
  # Objects rather than -fsyntax-only, so that the build knows each is done: compiling a file
  # that only declares costs its parse and nearly nothing more. The standard headers come from
  # the precompiled header that every build of the tree uses (with GoogleTest for the tests'
  # headers), which takes two fifths off the check; what it leaves unchecked, a missing
  # standard #include, -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON shows.
  add_library(qv_header_check OBJECT ${sources})
  qv_warnings(qv_header_check)
  qv_precompiled_std(qv_header_check)
  # The include folders of whatever includes the headers, without macros on the command line,
  # which would leave the precompiled header unused (SDL's folders as qv_tests_platform takes
  # them).
  target_link_libraries(qv_header_check PRIVATE qv_game qv_kit_lib qv_platform_headless)
  target_include_directories(qv_header_check SYSTEM PRIVATE ${SDL2_INCLUDE_DIRS})
  add_library(qv_header_check_tests OBJECT ${test_sources})
  qv_warnings(qv_header_check_tests)
  qv_precompiled_tests(qv_header_check_tests)
  target_link_libraries(qv_header_check_tests PRIVATE qv_game qv_kit_lib qv_test_support qv_platform_sdl)
  target_include_directories(qv_header_check_tests SYSTEM PRIVATE ${SDL2_INCLUDE_DIRS})
endfunction()
