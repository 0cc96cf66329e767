# Plays one scenario through mintfall-sim and compares its output with the expected one.
#   cmake -DSIM=<mintfall-sim> -DSCENARIO=<file> -DEXPECTED=<file> -P RunScenario.cmake
# With -DEXPECT_ERROR=ON the scenario is bad input: the program must exit with status 2 and
# print exactly the expected line on stderr.
execute_process(COMMAND ${SIM} --scenario ${SCENARIO}
                OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(EXPECT_ERROR)
  if(NOT status EQUAL 2 OR NOT errors STREQUAL expected)
    message(FATAL_ERROR "${SCENARIO}: expected status 2 and the line\n${expected}got status ${status} and\n${errors}")
  endif()
  return()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mintfall-sim exited with ${status}: ${errors}")
endif()
if(NOT actual STREQUAL expected)
  get_filename_component(name ${SCENARIO} NAME_WE)
  set(actualFile ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual.json)
  file(WRITE ${actualFile} "${actual}")
  message(FATAL_ERROR "${SCENARIO}: the output differs from ${EXPECTED}; it was written to ${actualFile}")
endif()
