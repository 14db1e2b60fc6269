# Runs nighthouse with ARGS (a ;-list) and fails unless it exits with EXPECTED and,
# when MATCH is given, its output matches that regular expression.
execute_process(COMMAND ${NIGHTHOUSE} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL EXPECTED)
  message(FATAL_ERROR "nighthouse ${ARGS} exited ${rc}, expected ${EXPECTED}\n${out}\n${err}")
endif()
if(DEFINED MATCH AND NOT out MATCHES "${MATCH}")
  message(FATAL_ERROR "nighthouse ${ARGS}: the output does not match '${MATCH}'\n${out}\n${err}")
endif()
message(STATUS "${out}")
