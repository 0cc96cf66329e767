# Helpers that keep every folder's CMakeLists.txt to a source list.

set(MINTFALL_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

# mintfall_library(NAME <target> SOURCES <files...> [DEPS <targets...>])
# One static library per engine or game folder; the layers' umbrella targets
# (mintfall::engine, mintfall::game) link them all.
function(mintfall_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PUBLIC ${MINTFALL_SOURCE_ROOT})
  target_compile_options(${ARG_NAME} PRIVATE ${MINTFALL_WARNINGS})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY MINTFALL_LIBS_${MINTFALL_LAYER} ${ARG_NAME})
endfunction()

# mintfall_test(NAME <target> SOURCES <files...> [DEPS <targets...>] [WINDOW])
# A GoogleTest executable; each test case becomes one ctest test. WINDOW tests
# need a display: `make test` runs ctest inside xvfb-run. They run one at a time:
# windows of parallel tests on one X server steal each other's focus, and focus loss
# pauses the game clock.
function(mintfall_test)
  cmake_parse_arguments(ARG "WINDOW" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PRIVATE ${MINTFALL_SOURCE_ROOT})
  target_compile_options(${ARG_NAME} PRIVATE ${MINTFALL_WARNINGS})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(labels unit)
  set(serial FALSE)
  if(ARG_WINDOW)
    set(labels window)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${ARG_NAME}
    WORKING_DIRECTORY ${MINTFALL_SOURCE_ROOT}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${labels} RUN_SERIAL ${serial} ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()
