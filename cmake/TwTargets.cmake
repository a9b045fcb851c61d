# tw_library(NAME DIRS dir... [EXCLUDE dir-or-file...] DEPS target...)
# One static library per layer; sources are every .cpp under the given folders of src/.
function(tw_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/src/${dir}(/|$)")
  endforeach()
  if(NOT sources)
    # A layer that has no code yet still links as an empty library.
    set(stub "${CMAKE_BINARY_DIR}/empty_${name}.cpp")
    file(WRITE "${stub}" "")
    set(sources "${stub}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tw_test(NAME DIRS dir... DEPS target...)
# One GoogleTest program per folder of tests/; every test is registered with CTest.
function(tw_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  # Static objects that set up every test program, linked in directly.
  list(APPEND sources "${CMAKE_SOURCE_DIR}/tests/support/ProcessDataFolder.cpp"
    "${CMAKE_SOURCE_DIR}/tests/support/FullWalkCheck.cpp")
  if(TW_TESTS_CHECK_ONLY)
    # The clang build only checks the tests' sources: read with every warning, no code made.
    add_library(${name} OBJECT ${sources})
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "${CMAKE_SOURCE_DIR}/cmake/CheckOnlyCompile.sh")
  else()
    add_executable(${name} ${sources})
  endif()
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tw_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TW_ASSETS_DIR="${TW_ASSETS_DIR}"
    TW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TW_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(TW_TESTS_CHECK_ONLY)
    return()
  endif()
  # The game follows the system's language: the tests speak English whatever the machine's is
  # (a test of another language says so with --lang or --system-languages).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data;LC_ALL=C.UTF-8")
endfunction()
