/*
 * Pins the sentences and states derived from a companion's answers: a status and body become an
 * action error, pairing flags and an attempt count become a status line, and a failed sync becomes
 * either cached or failed. A further test grows one StreamingStatus step by step and checks its
 * readiness, JSON and tutorial as addresses arrive. Expected sentences that name the Mac pass
 * through platformWording, so they follow whatever wording that function yields where the tests
 * run.
 */
#include "core/bridge/CompanionSyncPolicy.h"

#include <gtest/gtest.h>

#include "core/bridge/StreamingStatus.h"
#include "core/text/PlatformWording.h"

namespace tolvane::bridge {
namespace {

const std::string kMismatch = text::platformWording("The pairing code does not match the one shown on the Mac.");

struct ActionCase {
    std::int32_t status;
    std::string body;
    std::optional<std::string> message;
};

class ActionErrorMessageTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ActionErrorMessageTest, TextForTheAnswer) {
    const ActionCase& c = GetParam();
    EXPECT_EQ(actionErrorMessage(c.status, c.body, "Fallback"), c.message) << c.status << " " << c.body;
}

// Status decides first: 429 gives the lockout text and 200 gives no message, even though both
// bodies carry an error. For 401 a numeric attemptsLeft is cut toward zero, so 2.9 reads 2 and
// -0.5 reads 0, while 1e30 prints all its digits and therefore must not pass through a fixed-width
// integer. A quoted number, an empty body, non-JSON or an invalid UTF-8 byte gives the text
// without a count. Other failures show the body's error unless it is empty or absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionErrorMessageTest,
    ::testing::Values(ActionCase{429, "{\"error\":\"x\"}", lockedOutText()},
                      ActionCase{200, "{\"error\":\"x\"}", std::nullopt},
                      ActionCase{401, "{\"attemptsLeft\":2}", "The pairing code does not match (2 attempts left)."},
                      ActionCase{401, "{\"attemptsLeft\":2.9}", "The pairing code does not match (2 attempts left)."},
                      ActionCase{401, "{\"attemptsLeft\":-0.5}", "The pairing code does not match (0 attempts left)."},
                      ActionCase{401, "{\"attemptsLeft\":1e30}",
                                 "The pairing code does not match (1000000000000000019884624838656 attempts left)."},
                      ActionCase{401, "{\"attemptsLeft\":\"2\"}", kMismatch}, ActionCase{401, "", kMismatch},
                      ActionCase{401, "not json", kMismatch},
                      ActionCase{401, "{\"attemptsLeft\":2,\"x\":\"\xff\"}", kMismatch},
                      ActionCase{500, "{\"error\":\"Busy\"}", "Busy"},
                      ActionCase{500, "{\"error\":\"stop action not available\"}", "stop action not available"},
                      ActionCase{500, "{\"error\":\"\"}", "Fallback"}, ActionCase{404, "", "Fallback"}));

TEST(CompanionSyncPolicyTest, PairingStatusLine) {
    EXPECT_EQ(pairingStatusMessage(true, false, 3),
              text::platformWording(
                  "Pairing code expired or wrong (3 attempts left). Update it from the Tolvane menu on the Mac."));
    // Unlike the 401 text, a count below zero is printed as it came, not clamped.
    EXPECT_EQ(pairingStatusMessage(true, false, -2),
              text::platformWording(
                  "Pairing code expired or wrong (-2 attempts left). Update it from the Tolvane menu on the Mac."));
    EXPECT_EQ(pairingStatusMessage(true, false, std::nullopt),
              text::platformWording("Pairing code expired or wrong. Update it from the Tolvane menu on the Mac."));
    EXPECT_EQ(pairingStatusMessage(false, true, std::nullopt), lockedOutText());
    // The second flag outranks the first and hides the count; with both false, the count of 2
    // alone produces no line.
    EXPECT_EQ(pairingStatusMessage(true, true, 2), lockedOutText());
    EXPECT_EQ(pairingStatusMessage(false, false, 2), std::nullopt);
    EXPECT_EQ(
        lockedOutText(),
        text::platformWording("Too many wrong pairing codes \xE2\x80\x94 turn sharing off and on again on the Mac."));
}

TEST(CompanionSyncPolicyTest, StateAfterFailure) {
    // The cached result carries the version and date through; the failed one keeps just the error
    // text.
    EXPECT_EQ(stateAfterFailure("", true, "8.0.0", "2026-12-16"), SyncState(SyncCached{"8.0.0", "2026-12-16"}));
    EXPECT_EQ(stateAfterFailure("offline", false, "8.0.0", "x"), SyncState(SyncFailed{"offline"}));
}

TEST(StreamingStatusTest, ReadinessAddressesAndDocument) {
    // Empty address strings count as no address, so three true flags are not enough for ready and
    // the JSON holds null.
    StreamingStatus status{true, true, true, "", ""};
    EXPECT_EQ(status.readiness(), StreamingReadiness::noAddress);
    EXPECT_EQ(status.toJson().to_json_string(), "{\"readiness\":\"noAddress\",\"preferredAddress\":null}");
    status.tailscaleAddress = "100.64.1.2";
    EXPECT_EQ(status.readiness(), StreamingReadiness::ready);
    EXPECT_EQ(status.preferredAddress(), "100.64.1.2");
    EXPECT_EQ(status.tutorial(),
              (std::vector<std::pair<std::string, std::string>>{{"Away (Tailscale)", "100.64.1.2"}}));
    // The local address now takes precedence over the Tailscale one in the JSON, and the tutorial
    // lists it first.
    status.localAddress = "192.168.1.5";
    EXPECT_EQ(status.toJson().to_json_string(), "{\"readiness\":\"ready\",\"preferredAddress\":\"192.168.1.5\"}");
    EXPECT_EQ(status.tutorial().size(), 2u);
    EXPECT_EQ(status.tutorial().front().first, "Same Wi-Fi");

    // The three flags are judged in order and before the addresses: a known local address does not
    // hide a missing or still starting host.
    EXPECT_EQ((StreamingStatus{false, false, false, "192.168.1.5", std::nullopt}.readiness()),
              StreamingReadiness::hostMissing);
    EXPECT_EQ((StreamingStatus{true, false, false, std::nullopt, std::nullopt}.readiness()),
              StreamingReadiness::hostStopped);
    EXPECT_EQ((StreamingStatus{true, true, false, "192.168.1.5", std::nullopt}.readiness()),
              StreamingReadiness::hostStarting);
}

}  // namespace
}  // namespace tolvane::bridge
