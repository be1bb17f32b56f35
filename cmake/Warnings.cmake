# Warnings for the project's own targets; call qv_warnings(target).
function(qv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
  # A pointer or a view into a text that a call returned, kept past the expression (the texts of
  # messages are returned as copies): Clang sees it, and stops the build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Werror=dangling)
  endif()
endfunction()
