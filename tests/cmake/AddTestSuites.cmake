# Read by ctest as it starts (tests/cmake/TestSuites.cmake): adds one test for each suite of a GoogleTest
# program, which writes its results to <reports>/<suite>.xml. Expects `program`, `reports`, `environment` and
# `staged_suites` (the suites that run in a stage of their own, tests/cmake/TestSuites.cmake), which it leaves out.
execute_process(COMMAND "${program}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE status TIMEOUT 60)
get_filename_component(program_name "${program}" NAME)
if(NOT status EQUAL 0)
  # A program that cannot list its tests fails as one test, saying why.
  add_test("${program_name}.listing" sh -c "echo \"$0\" >&2; exit 1"
           "${program} --gtest_list_tests: ${status} ${listing_errors}")
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line is its name and a dot, a typed suite's followed by its type in a comment; its tests are indented.
  if(line MATCHES "^([^ #]+)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(FIND staged_suites "${suite}" staged)
    if(NOT staged EQUAL -1)
      continue()
    endif()
    string(REPLACE "/" "-" report "${suite}")
    add_test("${suite}" "${program}" "--gtest_filter=${suite}.*" "--gtest_output=xml:${reports}/${report}.xml")
    set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "${environment}")
  endif()
endforeach()
