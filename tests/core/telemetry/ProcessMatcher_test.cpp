/*
 * Checks whether a command line counts as running a given executable, one table row per pair of
 * strings. The table covers the spelling of the name, the characters around it and the program
 * word at the front.
 */
#include "core/telemetry/ProcessMatcher.h"

#include <gtest/gtest.h>

namespace tolvane::telemetry {
namespace {

struct MatchCase {
    const char* commandLine;
    const char* executable;
    bool matches;
};

class ProcessMatcherTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ProcessMatcherTest, MatchesWholeExecutableNames) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(processMatches(c.commandLine, c.executable), c.matches) << c.commandLine << " / " << c.executable;
}

// Case and outer white space are ignored, and a blank executable matches nothing. The name must
// stand as a whole word or last path component, so RDR2.exe.bak and xRDR2.exe fail, yet a failed
// hit does not end the search: xRDR2.exe RDR2.exe matches. A line whose program word is grep or
// Python3 is refused even though it names the executable.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessMatcherTest,
    ::testing::Values(
        MatchCase{"C:\\Games\\RDR2\\RDR2.exe -fullscreen", "rdr2.exe", true},
        MatchCase{"/usr/bin/grep RDR2.exe", "RDR2.exe", false}, MatchCase{"grep RDR2.exe", "RDR2.exe", false},
        MatchCase{"/usr/bin/Python3 watch.py RDR2.exe", "RDR2.exe", false},
        MatchCase{"wine RDR2.exe.bak", "RDR2.exe", false}, MatchCase{"wine ./x/RDR2.exe", "RDR2.exe", true},
        MatchCase{"wine RDR2.exe/", "RDR2.exe", false}, MatchCase{"WINE RDR2.EXE", "RDR2.exe", true},
        MatchCase{"wine 'RDR2.exe'", "RDR2.exe", true}, MatchCase{"wine xRDR2.exe", "RDR2.exe", false},
        MatchCase{"wine xRDR2.exe RDR2.exe", "RDR2.exe", true}, MatchCase{"  RDR2.exe  ", " RDR2.exe\t", true},
        MatchCase{"wine RDR2.exe", "", false}, MatchCase{"wine RDR2.exe", "   ", false},
        MatchCase{"   ", "RDR2.exe", false},
        // The program word is the last path component; "." and trailing slashes do not count.
        MatchCase{"/usr/bin/./ RDR2.exe", "RDR2.exe", true}, MatchCase{"/usr/bin/grep/ RDR2.exe", "RDR2.exe", false},
        MatchCase{"/opt/../ RDR2.exe", "RDR2.exe", true}));

}  // namespace
}  // namespace tolvane::telemetry
