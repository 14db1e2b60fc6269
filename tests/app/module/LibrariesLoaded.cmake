# Runs commands of NIGHTHOUSE with the dynamic loader naming every file it opens
# (LD_DEBUG=files) and fails when one that draws nothing opens the window module or
# a library under it, or when `map` (whose labels the module's text code draws) does not.
set(window_files "nighthouse-window\\.so|libSDL2|libepoxy|libGL|libX11|libpulse|libwayland|libfreetype|libopenal|libasound")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(files_opened out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files ${NIGHTHOUSE} ${ARGN}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  # 1 is a run that ran to its end without passing (the bot out of time).
  if(NOT rc MATCHES "^[01]$")
    message(FATAL_ERROR "nighthouse ${ARGN} exited ${rc}:\n${o}")
  endif()
  string(REGEX MATCHALL "file=[^ ]+" opened "${e}")
  if(NOT opened MATCHES "libstdc")
    message(FATAL_ERROR "the loader named no files for nighthouse ${ARGN}:\n${e}")
  endif()
  set(${out} "${opened}" PARENT_SCOPE)
endfunction()

foreach(command "--version" "run ${CMAKE_CURRENT_LIST_DIR}/first_frame.yaml" "run ${SCENARIO}" "check scene1"
                "autoplay scene1 --clown off --time-limit 2")
  separate_arguments(args UNIX_COMMAND "${command}")
  files_opened(opened ${args})
  if(opened MATCHES "${window_files}")
    string(REGEX MATCHALL "file=[^;]*(${window_files})[^;]*" which "${opened}")
    message(FATAL_ERROR "nighthouse ${command} opened the window's files: ${which}")
  endif()
endforeach()

files_opened(opened map scene1 -o ${WORK}/map.png)
if(NOT opened MATCHES "nighthouse-window\\.so" OR NOT opened MATCHES "libSDL2_ttf")
  message(FATAL_ERROR "nighthouse map opened no window module: ${opened}")
endif()
file(REMOVE_RECURSE ${WORK})
