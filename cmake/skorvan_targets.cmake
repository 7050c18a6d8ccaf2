# Helpers every subsystem folder uses, so warnings, sanitizers and include roots stay the same everywhere.

function(skorvan_apply_common target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 at -O2 reports overlapping copies inside std::string's own concatenation (GCC bug
    # 105651), in code that only joins strings; GCC 13 no longer does.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(SKORVAN_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=${SKORVAN_SANITIZE} -fno-omit-frame-pointer)
    if(SKORVAN_SANITIZE MATCHES "undefined")
      target_compile_options(${target} PRIVATE -fno-sanitize-recover=undefined)
    endif()
    target_link_options(${target} PUBLIC -fsanitize=${SKORVAN_SANITIZE})
  endif()
  if(SKORVAN_FUZZ)
    # Coverage for libFuzzer. clang 14 cannot emit the function-type check in coroutine code, so
    # that one check is left out; it comes last so the undefined group cannot turn it back on.
    # clang also warns of debug-log references some classes keep unused; GCC, the checked build, does not.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link -fno-sanitize=function -Wno-unused-private-field)
  endif()
endfunction()

# skorvan_add_library(<name> SOURCES ... [DEPS ...])
# Creates the static library skorvan_<name>; includes are rooted at src/.
function(skorvan_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(skorvan_${name} STATIC ${ARG_SOURCES})
  target_include_directories(skorvan_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${SKORVAN_GENERATED_DIR})
  target_link_libraries(skorvan_${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  skorvan_apply_common(skorvan_${name})
endfunction()

# skorvan_add_test(<name> SOURCES ... [DEPS ...] [ALONE])
# One GoogleTest executable, its cases registered in CTest, labelled "thread" in the
# ThreadSanitizer tree and "checked" elsewhere. ALONE runs each case with no other test beside
# it, for cases that measure real-time behaviour against the wall clock.
function(skorvan_add_test name)
  if(NOT SKORVAN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "ALONE" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest GTest::gtest_main)
  skorvan_apply_common(${name})
  set(label checked)
  if(SKORVAN_SANITIZE MATCHES "thread")
    set(label thread)
  endif()
  # Discovered when ctest runs, so building never executes a test binary. Property values pass
  # through a list here, so each must hold a single value (no ';'). The Qt tests find the
  # LeakSanitizer suppressions through skorvan_leak_check_environment.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${label} TIMEOUT 300 ENVIRONMENT QT_QPA_PLATFORM=offscreen RUN_SERIAL ${ARG_ALONE})
endfunction()

# skorvan_add_benchmark(<name> SOURCES ... [DEPS ...])
# Benchmarks live beside the tests of their subsystem; they are built into <build>/benchmarks,
# where scripts/bench runs them.
function(skorvan_add_benchmark name)
  if(NOT SKORVAN_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/benchmarks)
  skorvan_apply_common(${name})
endfunction()

# Adds every immediate sub-folder of the current folder that has a CMakeLists.txt, so a new
# subsystem folder needs no edit here.
function(skorvan_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# skorvan_add_globbed_library(<name> [DEPS ...])
# The library skorvan_<name> from every .cpp of the calling folder, so adding a class needs no
# edit of the folder's CMakeLists.txt.
function(skorvan_add_globbed_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    skorvan_add_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
  else()
    # A folder whose first class has not been written yet still gives a target to link.
    add_library(skorvan_${name} INTERFACE)
    target_include_directories(skorvan_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${SKORVAN_GENERATED_DIR})
    target_link_libraries(skorvan_${name} INTERFACE ${ARG_DEPS} Threads::Threads)
  endif()
endfunction()

# skorvan_add_test_folder(<prefix> [MATCHING <regex>] [EXCLUDING <regex>] [ALONE_MATCHING <regex>]
#                         [DEPS ...])
# One test executable <prefix>_<file> for every *_test.cpp of the calling folder, so one
# subsystem's half-finished test never stops another's from building. MATCHING and EXCLUDING pick
# files by name where one folder holds tests of a Qt-free library beside tests that link Qt;
# the files ALONE_MATCHING picks run alone (see skorvan_add_test).
function(skorvan_add_test_folder prefix)
  cmake_parse_arguments(ARG "" "MATCHING;EXCLUDING;ALONE_MATCHING" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(ARG_MATCHING)
    list(FILTER tests INCLUDE REGEX "/${ARG_MATCHING}[^/]*$")
  endif()
  if(ARG_EXCLUDING)
    list(FILTER tests EXCLUDE REGEX "/${ARG_EXCLUDING}[^/]*$")
  endif()
  foreach(test IN LISTS tests)
    get_filename_component(stem ${test} NAME_WE)
    set(alone)
    if(ARG_ALONE_MATCHING AND stem MATCHES "^${ARG_ALONE_MATCHING}")
      set(alone ALONE)
    endif()
    skorvan_add_test(${prefix}_${stem} SOURCES ${test} DEPS ${ARG_DEPS} ${alone})
  endforeach()
endfunction()
