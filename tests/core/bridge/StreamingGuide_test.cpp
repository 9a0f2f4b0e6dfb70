/*
 * Fixes the wording and order of the streaming setup steps, and the field-by-field equality of
 * StreamingStatus. Both work on plain values, with no host or network involved.
 */
#include <gtest/gtest.h>

#include "core/bridge/StreamingStatus.h"

namespace tolvane::bridge {
namespace {

TEST(StreamingGuideTest, FourStepsEndingAtTheHostsOwnPage) {
    const std::vector<std::string> steps = StreamingGuide::steps();
    // Must stop the test on a mismatch, because the lines below index up to steps[3].
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0], "Install Moonlight from the App Store on the iPhone or iPad (free).");
    EXPECT_EQ(steps[1], "Keep the phone on the same Wi-Fi as the Linux machine, or on Tailscale when you are away.");
    EXPECT_EQ(steps[2], "In Moonlight, add the Linux machine's address shown by Tolvane.");
    EXPECT_EQ(steps[3],
              "Open the Sunshine page on the Linux machine (https://localhost:47990), enter the PIN "
              "Moonlight shows, then start the game from Tolvane.");
}

TEST(StreamingStatusTest, EqualOverAllFiveFields) {
    const StreamingStatus base{true, true, true, "192.168.1.20", "100.101.102.103"};
    struct Case {
        const char* name;
        StreamingStatus other;
        bool equal;
    };
    // Each unequal row changes exactly one of the five fields from base, so a field dropped from
    // the comparison fails its own row, which the printed name identifies. The last row pairs a
    // set address with an absent one, not with a different text.
    for (const Case& c : {
             Case{"same values", {true, true, true, "192.168.1.20", "100.101.102.103"}, true},
             Case{"installed differs", {false, true, true, "192.168.1.20", "100.101.102.103"}, false},
             Case{"running differs", {true, false, true, "192.168.1.20", "100.101.102.103"}, false},
             Case{"listening differs", {true, true, false, "192.168.1.20", "100.101.102.103"}, false},
             Case{"local address differs", {true, true, true, "192.168.1.21", "100.101.102.103"}, false},
             Case{"tailscale address absent", {true, true, true, "192.168.1.20", std::nullopt}, false},
         }) {
        EXPECT_EQ(base == c.other, c.equal) << c.name;
    }
}

}  // namespace
}  // namespace tolvane::bridge
