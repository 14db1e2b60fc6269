# Runs `nighthouse run --trace SCENARIO` with a cache folder of its own: with the
# folder missing, with the cache it wrote, with every cooked file emptied, filled
# with garbage or swapped with another (stale), and with a plain file where the
# folder should be. Every run must exit as the first did and print the same lines.
# These runs use a link to the executable in a folder with nothing beside it, so
# they have no cooked content of the build; then the same is done with a copy of
# the build's cooked content (COOKED) beside the link: a first start reads it and
# cooks nothing itself, and a damaged one is passed over for the user's cache.
if(NOT IS_DIRECTORY "${COOKED}" OR NOT IS_ABSOLUTE "${WORK}")
  message(FATAL_ERROR "COOKED (the build's cooked content, '${COOKED}') and WORK must be given")
endif()
set(cache ${WORK}/cache)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/bare ${WORK}/shipped)
file(CREATE_LINK ${NIGHTHOUSE} ${WORK}/bare/nighthouse COPY_ON_ERROR)
file(CREATE_LINK ${NIGHTHOUSE} ${WORK}/shipped/nighthouse COPY_ON_ERROR)
set(program ${WORK}/bare/nighthouse)

function(run_once label)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env NH_CACHE_DIR=${cache} ALSOFT_DRIVERS=null
                          ${program} run --trace ${SCENARIO}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${label}_rc "${rc}" PARENT_SCOPE)
  set(${label}_out "${out}${err}" PARENT_SCOPE)
endfunction()

function(same label)
  if(NOT "${${label}_rc}" STREQUAL "${missing_rc}" OR NOT "${${label}_out}" STREQUAL "${missing_out}")
    message(FATAL_ERROR "with the cache ${label}: exit ${${label}_rc}, first exit ${missing_rc}\n"
                        "--- first run:\n${missing_out}\n--- this run:\n${${label}_out}")
  endif()
endfunction()

run_once(missing)
if(NOT missing_out MATCHES "\"\\$digest\"")
  message(FATAL_ERROR "the scenario printed no digest:\n${missing_out}")
endif()
file(GLOB_RECURSE cooked ${cache}/*.cooked)
list(LENGTH cooked count)
if(count LESS 3)
  message(FATAL_ERROR "the run cooked ${count} files into ${cache}")
endif()

run_once(warm)
same(warm)

# Damage every cooked file: empty, garbage, or another file's cooked form.
set(i 0)
list(GET cooked 0 first)
file(COPY_FILE ${first} ${WORK}/first.cooked)
foreach(f ${cooked})
  math(EXPR kind "${i} % 3")
  if(kind EQUAL 0)
    file(WRITE ${f} "")
  elseif(kind EQUAL 1)
    file(WRITE ${f} "NHCOOK01 not a cooked file at all, but long enough to have a header or two")
  else()
    file(COPY_FILE ${WORK}/first.cooked ${f})
  endif()
  math(EXPR i "${i} + 1")
endforeach()
run_once(damaged)
same(damaged)
run_once(rewritten)
same(rewritten)

file(REMOVE_RECURSE ${cache})
file(WRITE ${cache} "a file where the cache folder should be")
run_once(unwritable)
same(unwritable)

# The build's cooked content beside the executable.
file(REMOVE_RECURSE ${cache})
file(COPY ${COOKED}/ DESTINATION ${WORK}/shipped/cooked)
set(program ${WORK}/shipped/nighthouse)
# How many files the runs cooked into the user's cache folder.
function(own_cooked out)
  file(GLOB_RECURSE own ${cache}/*.cooked)
  list(LENGTH own n)
  set(${out} ${n} PARENT_SCOPE)
endfunction()
run_once(shipped)
same(shipped)
own_cooked(own_count)
if(own_count GREATER 1)
  message(FATAL_ERROR "with the build's cooked content a first start still cooked ${own_count} files itself")
endif()
file(GLOB_RECURSE shipped ${WORK}/shipped/cooked/*.cooked)
foreach(f ${shipped})
  file(WRITE ${f} "NHCOOK01 damaged")
endforeach()
run_once(shipped_damaged)
same(shipped_damaged)
own_cooked(own_count)
if(own_count LESS 3)
  message(FATAL_ERROR "past damaged cooked content of the build, a start cooked only ${own_count} files itself")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "${count} cooked files; the same run every time:\n${missing_out}")
