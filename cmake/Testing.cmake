# m2200_add_test(<name> SOURCES <files...> [LIBS <libs...>] [GUI] [ENV <VAR=value...>])
#
# One GoogleTest binary, run by CTest as one test. GUI tests open windows;
# their main() starts the toolkit through RunWindowTests (testing/):
# they run under the X server that the test command provides, one at a time,
# and leak detection is off for them because the toolkit keeps caches alive
# until exit.
find_package(GTest REQUIRED)

function(m2200_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_GUI)
    target_link_libraries(${name} PRIVATE window_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set(env "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
          "M2200_BUILD_DIR=${CMAKE_BINARY_DIR}"
          "M2200_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(T_GUI)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
    # Window tests share one X server, and some move its pointer and press
    # keys for real: one at a time, so that none takes another's input.
    set_tests_properties(${name} PROPERTIES LABELS gui RESOURCE_LOCK x_display)
  else()
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1")
  endif()
  list(APPEND env ${T_ENV})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
