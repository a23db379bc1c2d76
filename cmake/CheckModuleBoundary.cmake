# Compiles one line that includes HEADER with the include directories of an engine module (given as
# INCLUDES, separated by "|") and checks the outcome: EXPECT=found must compile, EXPECT=refused must fail
# because the header is not found.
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
if(EXPECT STREQUAL "refused" AND (code EQUAL 0 OR NOT err MATCHES "No such file"))
  message(FATAL_ERROR "${HEADER} should not be found from this module (exit ${code}):\n${err}")
endif()
