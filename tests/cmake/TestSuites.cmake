# tolvane_add_test_suites(<program> <environment>): each suite of a GoogleTest program runs as one ctest test,
# listed when ctest starts (tests/cmake/AddTestSuites.cmake), with `environment` set. Starting a program under
# the GUI application object or the sanitizers takes a quarter of a second, longer than most single tests. The
# suite's results per test go to an XML report of its own below <build>/test-reports, which
# scripts/ctest-results.py counts. Suites that run in a stage of their own (below) are left out.
function(tolvane_add_test_suites program environment)
  set(suites "${CMAKE_CURRENT_BINARY_DIR}/${program}_suites.cmake")
  file(GENERATE OUTPUT "${suites}" CONTENT "set(program [==[$<TARGET_FILE:${program}>]==])
set(reports [==[${PROJECT_BINARY_DIR}/test-reports/${program}]==])
set(environment [==[${environment}]==])
set(staged_suites [==[$<TARGET_PROPERTY:${program},TOLVANE_STAGED_SUITES>]==])
include([==[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/AddTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${suites}")
endfunction()

# A suite that needs more than the quick run gives it (an X server, a real Wine, a private session bus, a network
# namespace) runs as one ctest entry of its own, named by ctest labels, and is left out of the one-entry-per-suite
# run. Its tests are ordinary TEST/TEST_F cases: no DISABLED_ prefix, which would count them as switched off.
#
#   tolvane_add_suite_in_stage(<program> NAME <ctest name> SUITES <suite>... [LABELS <label>...]
#                              [LAUNCHER <program on PATH> <arguments>...] [XVFB_SCREEN <width>x<height>x<depth>]
#                              [REQUIRES <program on PATH>...] [TIMEOUT <seconds>] [ENVIRONMENT <name=value>...])
#
# runs `<launcher> [xvfb-run -a -s "-screen 0 <screen> -nolisten tcp"] <program> --gtest_filter=<suite>.*:...`,
# with the suites' results per test in a report of its own, counted like any suite's. The labels:
#   xvfb         on an X server of its own (added by XVFB_SCREEN);
#   wine         against a real Wine prefix: scripts/run-tests.sh runs these in its "wine tests" stage;
#   session-bus  on a private D-Bus session of its own;
#   netns        in a network namespace of its own (under `unshare -n`).
# A launcher or required program missing from PATH makes the entry a skip saying so ("missing: <program>"), which
# fails a CI run. For example, screenshots of a page drawn on an X server:
#
#   tolvane_add_suite_in_stage(app_tests NAME app.MyPageGoldens SUITES MyPageGoldensTest
#                              XVFB_SCREEN 1366x768x24 TIMEOUT 300
#                              ENVIRONMENT QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software)
function(tolvane_add_suite_in_stage program)
  cmake_parse_arguments(PARSE_ARGV 1 stage "" "NAME;XVFB_SCREEN;TIMEOUT" "SUITES;LABELS;LAUNCHER;REQUIRES;ENVIRONMENT")
  tolvane_keep_suites_out_of_the_suite_run(${program} ${stage_SUITES})
  set(labels ${stage_LABELS})
  set(launcher ${stage_LAUNCHER})
  if(stage_XVFB_SCREEN)
    list(APPEND labels xvfb)
    list(APPEND launcher xvfb-run -a -s "-screen 0 ${stage_XVFB_SCREEN} -nolisten tcp")
  endif()
  list(REMOVE_DUPLICATES labels)
  # The launcher's programs are found as the tree is configured; the entry names each missing one.
  set(missing "")
  set(required ${stage_REQUIRES})
  if(launcher)
    list(GET launcher 0 first)
    list(APPEND required ${first})
  endif()
  if(stage_XVFB_SCREEN)
    list(APPEND required xvfb-run)
  endif()
  foreach(tool IN LISTS required)
    string(MAKE_C_IDENTIFIER "TOLVANE_STAGE_TOOL_${tool}" variable)
    find_program(${variable} ${tool})
    if(NOT ${variable})
      list(APPEND missing ${tool})
    else()
      list(TRANSFORM launcher REPLACE "^${tool}$" "${${variable}}")
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    add_test(NAME ${stage_NAME} COMMAND sh -c "echo \"missing: $0\"; exit 77" "${missing}")
    set_tests_properties(${stage_NAME} PROPERTIES SKIP_RETURN_CODE 77 LABELS "${labels}")
    return()
  endif()
  list(TRANSFORM stage_SUITES APPEND ".*" OUTPUT_VARIABLE filter)
  list(JOIN filter ":" filter)
  string(REPLACE "/" "-" report "${stage_NAME}")
  add_test(NAME ${stage_NAME}
           COMMAND ${launcher} $<TARGET_FILE:${program}> --gtest_filter=${filter}
                   --gtest_output=xml:${PROJECT_BINARY_DIR}/test-reports/${program}/${report}.xml)
  set_tests_properties(${stage_NAME} PROPERTIES LABELS "${labels}" ENVIRONMENT "${stage_ENVIRONMENT}")
  if(stage_TIMEOUT)
    set_tests_properties(${stage_NAME} PROPERTIES TIMEOUT ${stage_TIMEOUT})
  endif()
endfunction()

# Leaves suites out of the one-entry-per-suite run: those of a stage of their own, and those a test of the program
# runs itself as a child (with --gtest_filter naming them).
function(tolvane_keep_suites_out_of_the_suite_run program)
  set_property(TARGET ${program} APPEND PROPERTY TOLVANE_STAGED_SUITES ${ARGN})
endfunction()
