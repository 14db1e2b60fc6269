# Helpers shared by every module of the tree.

option(NH_WERROR "Treat warnings as errors in the project's own targets (on in CI)" OFF)

set(NH_WARNINGS -Wall -Wextra -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports -Wrestrict inside <string> in optimised builds: a known false
  # positive of that version, not a fault of the code that includes it.
  list(APPEND NH_WARNINGS -Wno-restrict)
endif()
if(NH_WERROR)
  list(APPEND NH_WARNINGS -Werror)
endif()

include(Layers)

# Records the folder TARGET is built from, for the layering check (cmake/Layers.cmake).
function(nh_layered target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(TARGET ${target} PROPERTY NH_FOLDER "${folder}")
  set_property(GLOBAL APPEND PROPERTY NH_LAYERED_TARGETS ${target})
endfunction()

function(nh_apply_options target)
  target_compile_options(${target} PRIVATE ${NH_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(NH_SANITIZE)
    # Undefined behaviour stops the program like an address error does, so a test
    # that runs into it fails instead of printing a report and passing.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                           -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      # Clang leaves float-to-int overflow out of "undefined"; its "function" check
      # misreads the resume functions of coroutine frames in clang 14.
      target_compile_options(${target} PRIVATE -fsanitize=float-cast-overflow -fno-sanitize=function)
      target_link_options(${target} PUBLIC -fsanitize=float-cast-overflow)
    endif()
  endif()
  if(NH_LIBFUZZER AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Coverage for the fuzz targets' guidance; libFuzzer itself links only into them.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# nh_module(NAME [EXCLUDE x.cpp ...] DEPS a b c): a static library from every .cpp in
# the calling folder but the excluded ones (which another library of the folder builds).
function(nh_module name)
  cmake_parse_arguments(M "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(x ${M_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  if(NOT srcs)
    message(STATUS "${name}: no sources yet, skipped")
    return()
  endif()
  add_library(${name} STATIC ${srcs} ${hdrs})
  nh_apply_options(${name})
  foreach(dep ${M_DEPS})
    if(dep MATCHES "^nh_" AND NOT TARGET ${dep})
      message(STATUS "${name}: optional dependency ${dep} not built yet")
      list(REMOVE_ITEM M_DEPS ${dep})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  nh_layered(${name})
  set_property(GLOBAL APPEND PROPERTY NH_ALL_MODULES ${name})
endfunction()

# Links every module into TARGET. Component types are registered by explicit
# calls (see engine/reflect/Registry.h), so nothing depends on static initialisers.
# Such a program also has the window code linked in, which it then uses instead of
# loading the window module (app/module/WindowModule.h).
function(nh_link_everything target)
  get_property(mods GLOBAL PROPERTY NH_ALL_MODULES)
  target_link_libraries(${target} PRIVATE ${mods})
  if(TARGET nh_window)
    target_link_options(${target} PRIVATE LINKER:--undefined=nh_window_entry)
  endif()
endfunction()

# NH_XVFB: the command prefix of a test that opens a window: it runs the test under a
# virtual X server of its own whose display number the server picks itself, so X tests
# running at once never share a server (tests/support/with_xvfb.sh). Empty without Xvfb.
find_program(NH_XVFB_SERVER Xvfb)
if(NH_XVFB_SERVER)
  set(NH_XVFB ${PROJECT_SOURCE_DIR}/tests/support/with_xvfb.sh)
endif()

# nh_test(NAME [SOURCES ...] [LIBS ...]): a GoogleTest executable from every .cpp in
# the calling folder (or the given sources), linked with everything.
# nh_gl_tests(TEST ...): tests that draw with OpenGL. Mesa's software driver leaks a
# few small blocks and is unloaded before the leak report, so its frames carry no
# module name a suppression could match: in the sanitizer build these tests run
# without the leak check (address and undefined-behaviour checks still apply).
function(nh_gl_tests)
  if(NH_SANITIZE)
    set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endfunction()

# nh_test(NAME [GL] [SOURCES ...] [LIBS ...]); GL: its tests draw with OpenGL (see nh_gl_tests).
function(nh_test name)
  cmake_parse_arguments(T "GL" "" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT T_SOURCES)
    message(STATUS "${name}: no tests yet, skipped")
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  nh_apply_options(${name})
  nh_link_everything(${name})
  target_link_libraries(${name} PRIVATE nh_testsupport GTest::gtest_main GTest::gmock ${T_LIBS})
  target_compile_definitions(${name} PRIVATE NH_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}" NH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set(props ENVIRONMENT "ALSOFT_DRIVERS=null;NH_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
  if(T_GL AND NH_SANITIZE)
    set(props ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=0" ${props})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
