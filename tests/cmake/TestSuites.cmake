# tolvane_add_test_suites(<program> <environment>): each suite of a GoogleTest program runs as one ctest test,
# listed when ctest starts (tests/cmake/AddTestSuites.cmake), with `environment` set. Starting a program under
# the GUI application object or the sanitizers takes a quarter of a second, longer than most single tests. The
# suite's results per test go to an XML report of its own below <build>/test-reports, which
# scripts/ctest-results.py counts.
function(tolvane_add_test_suites program environment)
  set(suites "${CMAKE_CURRENT_BINARY_DIR}/${program}_suites.cmake")
  file(GENERATE OUTPUT "${suites}" CONTENT "set(program [==[$<TARGET_FILE:${program}>]==])
set(reports [==[${PROJECT_BINARY_DIR}/test-reports/${program}]==])
set(environment [==[${environment}]==])
include([==[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/AddTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${suites}")
endfunction()
