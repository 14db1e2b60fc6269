# The build's cooking step: `nighthouse cook` of the shipped content into COOKED.
# Content with an error cooks what it can and is reported here without failing the
# build (a start parses what is not cooked; `nighthouse check` names the errors).
file(REMOVE_RECURSE ${COOKED})
execute_process(COMMAND ${CMAKE_COMMAND} -E env ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0
                        ${NIGHTHOUSE} --content ${CONTENT} cook ${COOKED}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(WARNING "the shipped content was cooked only in part (exit ${rc}):\n${err}")
endif()
file(TOUCH ${COOKED}/stamp)
