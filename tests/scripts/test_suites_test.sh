#!/usr/bin/env bash
# The suites of a GoogleTest program run as ctest tests, and scripts/ctest-results.py counts their tests one by
# one from the suites' reports: passed, failed, skipped (a "missing:" skip fails a strict run) and disabled; a
# suite that dies before its report counts as one failed test named after it. A suite of a stage of its own runs
# only in its labelled entry, under its launcher, and is counted test by test there; a missing launcher is a skip.
source "$(dirname "${BASH_SOURCE[0]}")/script_test_support.sh"

mkdir -p "$work/source"
cat > "$work/source/CMakeLists.txt" << CMAKE
cmake_minimum_required(VERSION 3.25)
project(suites CXX)
find_package(GTest REQUIRED)
include("$repo/tests/cmake/TestSuites.cmake")
enable_testing()
add_executable(planted planted_test.cpp)
target_link_libraries(planted PRIVATE GTest::gtest_main)
tolvane_add_test_suites(planted "PLANTED=set")
tolvane_add_suite_in_stage(planted NAME planted.Staged SUITES Staged Launched LABELS netns
                           LAUNCHER env PLANTED_LAUNCHER=env TIMEOUT 60 ENVIRONMENT PLANTED=staged)
tolvane_add_suite_in_stage(planted NAME planted.Unlaunchable SUITES Unlaunchable LABELS xvfb
                           LAUNCHER planted-launcher-nowhere)
CMAKE
cat > "$work/source/planted_test.cpp" << 'CPP'
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(Mixed, Passes) { EXPECT_EQ(std::string(std::getenv("PLANTED")), "set"); }
TEST(Mixed, SkipsForAMissingTool) { GTEST_SKIP() << "missing: planted-tool"; }
TEST(Mixed, DISABLED_IsOff) {}
TEST(Failing, Fails) { EXPECT_EQ(1, 2); }
TEST(Dying, Aborts) { std::abort(); }
// Passes, then the program ends badly after writing its report, as a leak found at the end makes it.
TEST(EndingBadly, Passes) {
    std::atexit([] { std::_Exit(3); });
}
class Numbered : public testing::TestWithParam<int> {};
TEST_P(Numbered, Passes) { EXPECT_GT(GetParam(), 0); }
INSTANTIATE_TEST_SUITE_P(Small, Numbered, testing::Values(1, 2));
TEST(Staged, SeesItsOwnEnvironment) { EXPECT_EQ(std::string(std::getenv("PLANTED")), "staged"); }
TEST(Launched, RunsUnderItsLauncher) { EXPECT_NE(std::getenv("PLANTED_LAUNCHER"), nullptr); }
TEST(Unlaunchable, IsNeverRun) { FAIL(); }
CPP
cmake -S "$work/source" -B "$work/build" -G Ninja > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" > "$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }

listed=$(ctest --test-dir "$work/build" -N | grep -o 'Test *#[0-9]*: .*' | sed 's/Test *#[0-9]*: //' | sort | tr '\n' ' ')
[ "$listed" = "Dying EndingBadly Failing Mixed Small/Numbered planted.Staged planted.Unlaunchable " ] ||
    fail "the suites listed are: $listed"
labelled=$(ctest --test-dir "$work/build" -N -L netns | grep -o 'Test *#[0-9]*: .*' | sed 's/Test *#[0-9]*: //')
[ "$labelled" = "planted.Staged" ] || fail "the tests labelled netns are: $labelled"

ctest --test-dir "$work/build" --output-junit "$work/junit.xml" > "$work/ctest.log" 2>&1
[ $? -ne 0 ] || fail "ctest passes with a failing suite"
python3 "$repo/scripts/ctest-results.py" "$work/junit.xml" "$work/counts" --strict --reports "$work/build/test-reports" \
    > "$work/results.log"
[ $? -eq 1 ] || fail "a missing tool's skip does not fail a strict run: $(cat "$work/results.log")"
grep -q "UNEXPECTED SKIP under CI: Mixed.SkipsForAMissingTool (missing: planted-tool)" "$work/results.log" ||
    fail "the skip is not named with its reason: $(cat "$work/results.log")"
grep -q "UNEXPECTED SKIP under CI: planted.Unlaunchable (missing: planted-launcher-nowhere)" "$work/results.log" ||
    fail "the missing launcher is not named: $(cat "$work/results.log")"
# Passed: Mixed.Passes, EndingBadly.Passes, both numbered cases and the two staged suites' tests; failed:
# Failing.Fails, the dying suite and the one ending badly; two skips, one disabled.
[ "$(head -n 1 "$work/counts")" = "6 3 2 1 2" ] || fail "the counts are $(head -n 1 "$work/counts")"
[ "$(tail -n +2 "$work/counts" | sort | tr '\n' ' ')" = "Dying EndingBadly Failing.Fails " ] ||
    fail "the failed tests are $(tail -n +2 "$work/counts" | tr '\n' ' ')"

finish "test suites"
