# Runs `nighthouse run SCENARIO` and fails unless it exits with EXPECTED.
execute_process(COMMAND ${NIGHTHOUSE} run ${SCENARIO} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL EXPECTED)
  message(FATAL_ERROR "nighthouse run ${SCENARIO} exited ${rc}, expected ${EXPECTED}\n${out}\n${err}")
endif()
message(STATUS "${out}")
