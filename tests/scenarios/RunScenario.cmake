# Plays one scenario through mintfall-sim and compares its output with the expected one.
# cmake -DSIM=<mintfall-sim> -DSCENARIO=<file> -DEXPECTED=<file> -P RunScenario.cmake
execute_process(COMMAND ${SIM} --scenario ${SCENARIO}
                OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mintfall-sim exited with ${status}: ${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  get_filename_component(name ${SCENARIO} NAME_WE)
  set(actualFile ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual.json)
  file(WRITE ${actualFile} "${actual}")
  message(FATAL_ERROR "${SCENARIO}: the output differs from ${EXPECTED}; it was written to ${actualFile}")
endif()
