# vqz_add_test(NAME name SOURCES ... [LIBS ...] [LABELS ...] [ENV ...])
# A GoogleTest executable in build/tests/, each test case its own ctest entry, labelled with
# the folder it tests. In a sanitizer build the tests run with that sanitizer's options.
include(GoogleTest)
function(vqz_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE VQZ_BIN_DIR="${VQZ_BIN_DIR}"
                             VQZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  # A list-valued property reaches the discovered tests' set_tests_properties through several
  # rounds of escaping and list expansion (CMake 3.25's discovery script); the separator that
  # arrives there as a plain semicolon, two labels and not one, is seven backslashes and a
  # semicolon here.
  string(REPEAT "\\" 7 sep)
  string(APPEND sep ";")
  set(labels ${folder} ${T_LABELS})
  list(JOIN labels "${sep}" labels)
  # Only one variable: gtest_discover_tests (CMake 3.25) splits a list-valued ENVIRONMENT, and
  # every entry after the first is lost. The sanitizer options come from test.sh's environment.
  set(env ${T_ENV})
  list(JOIN env "\\;" env)
  # Listing the cases starts the program; a sanitizer build on a busy machine needs a while.
  # The time-out only ends a test that hangs: the heaviest cases run ten times slower under a
  # sanitizer, and slower again on a loaded machine, so a sanitizer build gives them longer.
  set(timeout 300)
  if(VQZ_SANITIZE)
    set(timeout 1500)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS "${labels}" TIMEOUT ${timeout} ENVIRONMENT "${env}")
endfunction()
