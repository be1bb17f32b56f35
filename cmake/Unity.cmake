# Unity batches for the game's libraries and the kit: QV_UNITY_BATCH source files of a target
# compiled as one, which reads the precompiled header and the game's own headers once per
# batch instead of once per file, and compiles the inline functions they share once.
#
# File-local names (helpers and constants in a file's unnamed namespace, `using namespace`
# and namespace aliases at file scope) therefore meet those of the files beside them in the
# batch. CMake defines QV_UNITY_ID before each file of a batch as a name of that file alone
# (UNITY_BUILD_UNIQUE_ID), so a file whose own name another file of its library also uses
# keeps it in `namespace { namespace QV_UNITY_ID {` (a file compiled alone, where the macro is
# not defined, has a namespace of that very name, which no other file sees). A clash of plain
# unnamed-namespace names shows as a redefinition or an ambiguous reference, or not at all
# where two functions overload; the test UnityNames (tests/layers/unity_names.py) fails when
# two source files of one library share a plain file-local name, or when a source file has a
# `using namespace` outside its functions. -DQV_UNITY_BATCH=1 compiles every file alone.
set(QV_UNITY_BATCH 16 CACHE STRING "Source files of a library compiled together as one unity batch (1: each alone)")

function(qv_unity)
  foreach(target ${ARGN})
    set_property(GLOBAL APPEND PROPERTY QV_UNITY_TARGETS ${target})
    if(NOT QV_UNITY_BATCH EQUAL 1)
      set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH}
        UNITY_BUILD_UNIQUE_ID QV_UNITY_ID)
    endif()
  endforeach()
endfunction()

# Writes the sources of every target that qv_unity batches, a target per line (tab, then the
# sources separated by semicolons), for the names check.
function(qv_write_unity_sources path)
  get_property(targets GLOBAL PROPERTY QV_UNITY_TARGETS)
  set(content "")
  foreach(target ${targets})
    string(APPEND content "${target}\t$<TARGET_PROPERTY:${target},SOURCES>\n")
  endforeach()
  file(GENERATE OUTPUT ${path} CONTENT "${content}")
endfunction()
