/*
 * Checks, as a table, the sentence that explains why the bridge is not found on the network, given
 * whether it announces itself, the announcer's state and an error text.
 */
#include "app/companion/UnannouncedReason.h"

#include <gtest/gtest.h>

namespace tolvane::app {
namespace {

using State = platform::ServiceAnnouncer::State;

TEST(UnannouncedReason, SaysWhyEachStateOfTheAnnouncerLeavesTheBridgeUnfound) {
    struct Case {
        bool announcing;
        State state;
        const char* error;
        const char* reason;
    };
    // An announced bridge has no reason, so its text is empty. Idle and waiting share one
    // sentence. A failure adds the error in parentheses, "(Not permitted)", and leaves the
    // parentheses out when the error is empty.
    for (const Case& c : {
             Case{true, State::announced, "", ""},
             Case{true, State::idle, "", "waiting for the avahi daemon"},
             Case{true, State::waiting, "", "waiting for the avahi daemon"},
             Case{true, State::settling, "", "the avahi daemon is settling this machine's name on the network"},
             Case{true, State::daemonMissing, "", "the avahi daemon is not running"},
             Case{true, State::failed, "Not permitted", "the avahi daemon refused it (Not permitted)"},
             Case{true, State::failed, "", "the avahi daemon refused it"},
             // A bridge made not to announce itself says so whatever its (idle) announcer holds.
             Case{false, State::idle, "", "announcing is switched off"},
         }) {
        EXPECT_EQ(unannouncedReason(c.announcing, c.state, QString::fromUtf8(c.error)), QString::fromUtf8(c.reason))
            << static_cast<int>(c.state) << " " << c.error;
    }
}

}  // namespace
}  // namespace tolvane::app
