# Compiles one line that includes HEADER with the include directories of an engine module or a game library
# (given as INCLUDES, separated by "|") and checks the outcome: EXPECT=found must compile, EXPECT=refused must
# fail because the header itself is not found.
string(REPLACE "|" ";" dirs "${INCLUDES}")
set(flags "")
foreach(d ${dirs})
  list(APPEND flags "-I${d}")
endforeach()
set(src "${WORK_DIR}/boundary-${EXPECT}.cpp")
file(WRITE "${src}" "#include \"${HEADER}\"\n")
execute_process(COMMAND "${COMPILER}" -std=c++20 -fsyntax-only ${flags} "${src}"
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
if(EXPECT STREQUAL "found" AND NOT code EQUAL 0)
  message(FATAL_ERROR "${HEADER} should compile with these include directories:\n${err}")
endif()
# Refused means the header itself is not found: one that is found but misses a header of its own is visible.
string(FIND "${err}" "${HEADER}: No such file" missing)
if(EXPECT STREQUAL "refused" AND (code EQUAL 0 OR missing EQUAL -1))
  message(FATAL_ERROR "${HEADER} should not be found from this module (exit ${code}):\n${err}")
endif()
