# Shared compiler settings and helpers for every target of the project.

# Adds each listed child folder of DIR (or every child, when none is listed) that has a
# CMakeLists.txt, so that a subsystem joins the build by adding its own folder.
function(qv7_add_subdirectories dir)
  set(children ${ARGN})
  if(NOT children)
    file(GLOB entries RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
    list(SORT entries)
    set(children ${entries})
  endif()
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt AND NOT ARGN)
    add_subdirectory(${dir})
  endif()
endfunction()

# Warnings and sanitizers for one of our own targets.
function(qv7_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
                         $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
  if(QV7_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # Source locations in log lines are given relative to src/ ("HidDevice/DeviceManager.cpp").
  target_compile_options(${target} PRIVATE -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/src/=)
endfunction()

if(QV7_FUZZ)
  # Everything the fuzz targets run is built with coverage and the sanitizers, the libraries under
  # test above all: instrumenting the fuzz executables alone leaves the fuzzer blind to the code it
  # is meant to explore. Only the fuzz executables link libFuzzer's main (qv7_fuzz).
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QV7_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A static library of one subsystem: qv7_library(NAME SOURCES... [LINK libs...])
function(qv7_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  qv7_target_defaults(${name})
endfunction()

# The runtime folder (locks, sockets, the program's temporary files) of the tests that set none
# of their own: in the build tree, never the user's.
set(QV7_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/test-runtime)
file(MAKE_DIRECTORY ${QV7_TEST_RUNTIME_DIR})
file(CHMOD ${QV7_TEST_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# A test executable registered with ctest.
#   qv7_test(NAME SOURCES... LINK libs... [LABELS unit|e2e ...] [TIMEOUT s] [ENV VAR=VALUE ...])
# Tests labelled "unit" need no display server and no sound server (widget tests run offscreen);
# "e2e" tests use the environment that scripts/testenv starts.
function(qv7_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINK;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  qv7_target_defaults(${name})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(env QT_QPA_PLATFORM=offscreen QV7_SOURCE_DIR=${PROJECT_SOURCE_DIR} QV7_BINARY_DIR=${CMAKE_BINARY_DIR}
      XDG_RUNTIME_DIR=${QV7_TEST_RUNTIME_DIR})
  if("e2e" IN_LIST ARG_LABELS)
    set(env QV7_SOURCE_DIR=${PROJECT_SOURCE_DIR} QV7_BINARY_DIR=${CMAKE_BINARY_DIR}
        XDG_RUNTIME_DIR=${QV7_TEST_RUNTIME_DIR})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
                       ENVIRONMENT "${env};${ARG_ENV}")
endfunction()

# A fuzz target: qv7_fuzz(NAME SOURCES... LINK libs... [CORPUS dir])
# The sources define LLVMFuzzerTestOneInput. With QV7_FUZZ (clang) it is a libFuzzer binary and
# the test "NAME" runs it for a bounded time on its corpus; otherwise the test replays every file
# of the corpus once, so that the corpus stays a regression suite in every build.
add_custom_target(fuzzers)
# "NAME CORPUS-FOLDER" per fuzz target, for scripts/fuzz.
file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "")
function(qv7_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS;SECONDS" "SOURCES;LINK" ${ARGN})
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 20)
  endif()
  add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  qv7_target_defaults(${name})
  add_dependencies(fuzzers ${name})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_CORPUS})
  file(APPEND ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${name} ${corpus}\n")
  if(QV7_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
    add_test(NAME ${name}
             COMMAND sh -c "rm -rf '${work}' && mkdir -p '${work}' && cp -r '${corpus}'/. '${work}'/ && exec \"$0\" -max_total_time=${ARG_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 '${work}'"
                     $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common/FuzzReplayMain.cpp)
    add_test(NAME ${name} COMMAND ${name} ${corpus})
    set_tests_properties(${name} PROPERTIES LABELS "unit;fuzz-replay" TIMEOUT 120
                         ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
endfunction()
