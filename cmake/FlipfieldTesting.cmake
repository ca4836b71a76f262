# Every GoogleTest test of the build is registered through here, so that one
# timeout covers the whole suite: a hang fails the run within minutes
# instead of stalling it.
set(FLIPFIELD_TEST_TIMEOUT 300 CACHE STRING "Seconds before CTest fails a hung test")

# flipfield_gtests(<target> [LABELS <label>...])
function(flipfield_gtests target)
  cmake_parse_arguments(ARG "" "" "LABELS" ${ARGN})
  if(WIN32)
    target_compile_options(${target} PRIVATE
      "$<IF:$<CXX_COMPILER_ID:MSVC>,/FI,-include>${PROJECT_SOURCE_DIR}/cmake/PosixTestShim.h")
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       TEST_LIST ${target}_TESTS)
  # Several labels do not survive gtest_discover_tests' PROPERTIES (the list
  # is split on the way), so they are set once the tests are known.
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake")
  file(WRITE "${script}"
       "if(${target}_TESTS)\n"
       "  set_tests_properties(\${${target}_TESTS} PROPERTIES\n"
       "    TIMEOUT ${FLIPFIELD_TEST_TIMEOUT} LABELS \"${ARG_LABELS}\")\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
