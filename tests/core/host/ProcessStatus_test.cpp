/*
 * Checks that a number is picked out of text laid out like Linux's /proc status, first from a
 * fixed sample and then from the running test process.
 */
#include "core/host/ProcessStatus.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using tolvane::host::ownStatusFigure;
using tolvane::host::statusFigure;

// The last line has no newline at its end, so Last: shows that a number closed only by the end of
// the text is still read.
constexpr std::string_view kStatus =
    "Name:\tstudio\nVmPeak:\t  912344 kB\nVmHWM:\t  301220 kB\nVmRSS:\t  253116 kB\nThreads:\t47\nBroken:\tkB\n"
    "Last:\t12";

TEST(ProcessStatusTest, ReadsTheNumberOfTheNamedFieldOnly) {
    struct Case {
        std::string_view field;
        std::optional<long> figure;
    };
    // Broken: has a unit but no digits and Name: holds a word; both must give nothing, not 0.
    for (const Case& c : {Case{"VmRSS:", 253116}, Case{"VmHWM:", 301220}, Case{"Threads:", 47}, Case{"Last:", 12},
                          Case{"VmSwap:", std::nullopt}, Case{"Broken:", std::nullopt}, Case{"Name:", std::nullopt}}) {
        EXPECT_EQ(statusFigure(kStatus, c.field), c.figure) << c.field;
    }
    EXPECT_EQ(statusFigure("", "VmRSS:"), std::nullopt);
}

TEST(ProcessStatusTest, ThisProcessHasResidentMemoryAndAThread) {
    const std::optional<long> resident = ownStatusFigure("VmRSS:");
    ASSERT_TRUE(resident.has_value());
    EXPECT_GT(*resident, 0);
    EXPECT_GE(ownStatusFigure("Threads:").value_or(0), 1);
}

}  // namespace
