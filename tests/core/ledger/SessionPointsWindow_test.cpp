/*
 * Checks the daily limit on session points, which counts sessions on both sides of a time and not
 * just those before it. A slow reference sum over a plain list stands beside the real window: the
 * table tests hold both to hand-worked totals, and the later tests use the reference to predict
 * what verification and sealing must do. The window is built from a list of times first and fed
 * the counted entries afterwards, so a time can be known to it without having added points.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "core/ledger/LedgerDigest.h"
#include "core/ledger/ProfileLedger.h"
#include "core/ledger/SessionPointsWindow.h"

namespace tolvane::ledger {
namespace {

constexpr std::int64_t kWindowNow = 1'765'843'200;
constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();
// Signs and verifies alike, so an entry turned down in the random test fails on its points and not
// on its signature.
const std::vector<std::uint8_t> kWindowKey(32, 0x2a);

SealedEntry entryAt(std::int64_t time, std::int64_t points, EventKind kind = EventKind::VerifiedSession) {
    SealedEntry entry;
    entry.timestampEpoch = time;
    entry.kind = kind;
    entry.gameKey = "local:/games/harbor.exe";
    entry.gameTitle = "Harbor";
    entry.binarySHA256 = "unknown";
    entry.durationSeconds = 3600;
    entry.xpDelta = points;
    return entry;
}

// The rule as written: the session points whose time differs from `time` by less than 86400 s either way.
std::int64_t pointsByTheRule(const std::vector<SealedEntry>& counted, std::int64_t time) {
    std::int64_t sum = 0;
    for (const SealedEntry& entry : counted) {
        // The difference is taken in 128 bits because 64 could overflow when the two times lie
        // near opposite ends of the range.
        const __int128 distance = static_cast<__int128>(entry.timestampEpoch) - time;
        if (isSessionKind(entry.kind) && distance > -kDailyWindowSeconds && distance < kDailyWindowSeconds) {
            sum += entry.xpDelta;
        }
    }
    return sum;
}

struct WindowCase {
    const char* name;
    std::vector<SealedEntry> counted;
    // Times that may be counted but are not, so they must not add anything.
    std::vector<std::int64_t> uncounted;
    std::int64_t asked;
    std::int64_t expected;

    friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
};

class SessionPointsWindowTable : public ::testing::TestWithParam<WindowCase> {};

TEST_P(SessionPointsWindowTable, AgreesWithTheRule) {
    const WindowCase& c = GetParam();
    // The window is handed the times up front, in no set order and possibly repeated, before
    // anything is counted.
    std::vector<std::int64_t> times = c.uncounted;
    for (const SealedEntry& entry : c.counted) times.push_back(entry.timestampEpoch);
    SessionPointsWindow window(times);
    for (const SealedEntry& entry : c.counted) window.count(entry);
    EXPECT_EQ(window.pointsAround(c.asked), c.expected);
    // The reference is held to the same number, since the random test below uses it as the judge.
    EXPECT_EQ(pointsByTheRule(c.counted, c.asked), c.expected);
}

// In the day-away case the entries 86399 s off add 10 and 1000 to the 100 at the asked time,
// giving 1110, while those 86400 s off stay out. The kinds case gives 24 because the 11 of
// ConsoleOrWebSession counts along with the 13 of the plain session. The last case asks at the
// largest 64-bit time, where adding a day would overflow: 3 and 5 count, and 7 is exactly a day
// off.
INSTANTIATE_TEST_SUITE_P(
    Edges, SessionPointsWindowTable,
    ::testing::Values(
        WindowCase{"nothingCounted", {}, {kWindowNow}, kWindowNow, 0},
        WindowCase{"aDayAwayEitherWayIsOutside",
                   {entryAt(kWindowNow - 86400, 1), entryAt(kWindowNow - 86399, 10), entryAt(kWindowNow, 100),
                    entryAt(kWindowNow + 86399, 1000), entryAt(kWindowNow + 86400, 10000)},
                   {},
                   kWindowNow,
                   1110},
        WindowCase{"askedAtATimeNoEntryHas",
                   {entryAt(kWindowNow - 86400, 1), entryAt(kWindowNow + 1, 10), entryAt(kWindowNow + 86401, 100)},
                   {},
                   kWindowNow + 2,
                   110},
        WindowCase{
            "otherKindsDoNotCount",
            {entryAt(kWindowNow, 5, EventKind::VerifiedSaveBackup), entryAt(kWindowNow, 7, EventKind::VerifiedBinary),
             entryAt(kWindowNow, 11, EventKind::ConsoleOrWebSession), entryAt(kWindowNow, 13)},
            {},
            kWindowNow,
            24},
        WindowCase{
            "sameTimeCountedTwice", {entryAt(kWindowNow, 150), entryAt(kWindowNow, 150)}, {}, kWindowNow + 86399, 300},
        WindowCase{
            "uncountedTimesAddNothing", {entryAt(kWindowNow, 20)}, {kWindowNow - 1, kWindowNow + 1}, kWindowNow, 20},
        WindowCase{"atTheStartOfTime", {entryAt(0, 3), entryAt(86399, 5), entryAt(86400, 7)}, {}, 0, 8},
        WindowCase{"atTheEndOfTime",
                   {entryAt(kLatest, 3), entryAt(kLatest - 86399, 5), entryAt(kLatest - 86400, 7)},
                   {},
                   kLatest,
                   8}));

// A forger holding the key writes session entries at random times, forwards and backwards, with random points,
// each linked to the last entry the rule accepts. Verification must accept exactly the entries the rule does.
TEST(SessionPointsWindow, VerificationKeepsTheRulesVerdictsOverUnorderedTimes) {
    // The fixed seed makes a run repeatable with a given standard library.
    std::mt19937_64 random(20261217);
    // Three days each way covers several windows, so an entry can overlap some earlier ones and
    // miss others.
    std::uniform_int_distribution<std::int64_t> offset(-3 * 86400, 3 * 86400);
    std::uniform_int_distribution<std::int64_t> points(0, 150);
    std::uniform_int_distribution<int> kind(0, 3);
    // VerifiedSession is listed twice, so about half the entries are of that kind and about three
    // quarters fall under the limit.
    const EventKind kinds[] = {EventKind::VerifiedSession, EventKind::ConsoleOrWebSession,
                               EventKind::VerifiedSaveBackup, EventKind::VerifiedSession};

    std::vector<SealedEntry> accepted;
    std::string text;
    std::string link(kChainStartMarker);
    std::int64_t rejected = 0;
    for (int i = 0; i < 400; ++i) {
        SealedEntry entry = entryAt(kWindowNow + offset(random), points(random), kinds[kind(random)]);
        entry.seq = static_cast<std::int64_t>(accepted.size());
        entry.prevHash = link;
        // Signed after seq and prevHash are set, so the payload is final when it is hashed.
        entry.signatureHex = hmacSha256Hex(entry.canonicalPayload(), kWindowKey);
        // Each entry joins the text before its verdict is known, so the verifier meets the refused
        // ones too.
        text += entry.ledgerLine() + "\n";
        // Kinds outside the limit and entries worth 0 points hold whatever the window contains.
        // Reaching the cap exactly is allowed: with 300 points counted and a cap of 400, 100 more
        // holds and 101 does not.
        const bool holds = !isSessionKind(entry.kind) || entry.xpDelta == 0 ||
                           pointsByTheRule(accepted, entry.timestampEpoch) + entry.xpDelta <= kMaxDailyLocalSessionXP;
        // A refused entry moves neither the link nor the accepted count, so the next one takes the
        // same seq and prevHash.
        if (!holds) {
            ++rejected;
            continue;
        }
        link = sha256Hex(entry.canonicalChainInput());
        accepted.push_back(entry);
    }
    // Both verdicts must turn up often enough for the comparison below to mean something.
    ASSERT_GT(rejected, 50);
    ASSERT_GT(accepted.size(), 50u);
    const VerificationResult result = verifyLedgerText(text, kWindowKey);
    EXPECT_EQ(result.verifiedEntries, accepted);
    EXPECT_EQ(result.rejectedCount, rejected);
}

// Sealing a session among entries whose times run backwards measures its window the same way.
TEST(SessionPointsWindow, SealingLimitsBySessionsOnBothSidesOfItsTime) {
    std::vector<SealedEntry> entries;
    // Two entries lie 86399 s from kWindowNow and two a full day away, so just the first two fall
    // in its window. They are sealed out of time order, each against those sealed before it.
    for (const std::int64_t at : {kWindowNow + 86399, kWindowNow - 86399, kWindowNow + 86400, kWindowNow - 86400}) {
        entries.push_back(
            sealNextEntry(entries, {at, EventKind::VerifiedSession, "k", "t", "unknown", "", 60, 150}, kWindowKey));
    }
    // The first two entries are 172798 s apart, so the first takes nothing from the allowance of
    // the second.
    ASSERT_EQ(entries[1].xpDelta, 150);
    const SealedEntry sealed =
        sealNextEntry(entries, {kWindowNow, EventKind::VerifiedSession, "k", "t", "unknown", "", 60, 150}, kWindowKey);
    // The window holds 300 points, 150 from each side, so a request for 150 is cut to the 100 left
    // under the cap.
    EXPECT_EQ(sealed.xpDelta, kMaxDailyLocalSessionXP - pointsByTheRule(entries, kWindowNow));
    EXPECT_EQ(sealed.xpDelta, 100);
}

}  // namespace
}  // namespace tolvane::ledger
