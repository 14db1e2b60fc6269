# Every command that draws or opens a window, run from a link to NIGHTHOUSE in a
# folder whose window module is missing, not a shared library, a shared library
# without the module's table (NOT_A_MODULE) or a module of another build
# (OTHER_BUILD): each must stop with exit 2, say why, and write no picture.
if(NOT IS_ABSOLUTE "${WORK}")
  message(FATAL_ERROR "WORK must be an absolute folder")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(CREATE_LINK ${NIGHTHOUSE} ${WORK}/nighthouse COPY_ON_ERROR)
file(WRITE ${WORK}/shot.yaml "scene: scene1\nsteps:\n  - screenshot: shot.png\n")
set(module ${WORK}/nighthouse-window.so)

function(expect_stop case reason)
  foreach(command "play --frames 1 --screenshot play.png" "map scene1 -o map.png" "run --window shot.yaml"
                  "run shot.yaml" "autoplay scene1 --clown off --time-limit 2 --map route.png")
    separate_arguments(args UNIX_COMMAND "${command}")
    execute_process(COMMAND ${WORK}/nighthouse ${args} WORKING_DIRECTORY ${WORK}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 2 OR NOT "${out}${err}" MATCHES "${reason}")
      message(FATAL_ERROR "with the module ${case}, nighthouse ${command} exited ${rc} and said:\n${out}${err}\n"
                          "(expected exit 2 and '${reason}')")
    endif()
    file(GLOB pictures ${WORK}/*.png)
    if(pictures)
      message(FATAL_ERROR "with the module ${case}, nighthouse ${command} wrote ${pictures}")
    endif()
  endforeach()
endfunction()

expect_stop(missing "window module could not be loaded: .*nighthouse-window\\.so")
file(WRITE ${module} "not a shared library")
expect_stop(damaged "window module could not be loaded")
file(COPY_FILE ${NOT_A_MODULE} ${module})
expect_stop("of no table" "is not a nighthouse window module")
file(COPY_FILE ${OTHER_BUILD} ${module})
expect_stop("of another build" "belongs to another build of nighthouse")
file(REMOVE_RECURSE ${WORK})
