# cmake -DNH_SOURCE_DIR=<root> -P CheckIncludeLayers.cmake
# Fails when a file of a layer includes a header of a higher layer (cmake/Layers.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

set(bad 0)
file(GLOB_RECURSE files RELATIVE ${NH_SOURCE_DIR}
  ${NH_SOURCE_DIR}/engine/*.h ${NH_SOURCE_DIR}/engine/*.cpp
  ${NH_SOURCE_DIR}/game/*.h ${NH_SOURCE_DIR}/game/*.cpp
  ${NH_SOURCE_DIR}/app/*.h ${NH_SOURCE_DIR}/app/*.cpp)
foreach(file ${files})
  get_filename_component(folder ${file} DIRECTORY)
  nh_layer_of("${folder}" mine)
  file(STRINGS ${NH_SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" header "${line}")
    get_filename_component(header_folder ${header} DIRECTORY)
    if(header_folder STREQUAL "")
      continue()  # beside the including file
    endif()
    nh_layer_of("${header_folder}" theirs)
    if(theirs GREATER mine)
      message(SEND_ERROR "${file} includes ${header}, a higher layer")
      set(bad 1)
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "layers broken: a folder may include only folders listed before it in cmake/Layers.cmake")
endif()
list(LENGTH files n)
message(STATUS "layers kept by ${n} files")
