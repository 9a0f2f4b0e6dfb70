/*
 * Checks the chain of signed ledger entries from both ends: what sealNextEntry writes and what
 * verifyLedgerText accepts. Requests become a chain through chainOf, the chain becomes text
 * through linesOf and joined or through ledgerText, and the tests then change entries or lines
 * before verifying. An entry counts only if it decodes, is in range, carries a matching signature,
 * follows the last accepted entry and stays within the point limits. Both sides must apply the
 * same limits and the same payload, or honestly sealed entries would be rejected.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/ledger/LedgerDigest.h"
#include "core/ledger/ProfileLedger.h"

namespace tolvane::ledger {
namespace {

// Sealing and verifying share this key; one test verifies with a different one and must lose every
// entry.
const std::vector<std::uint8_t> kLedgerKey(32, 0x5c);
constexpr std::int64_t kNow = 1'765'843'200;

// The defaults leave only time, points and kind to vary, so chains in these tests differ in just
// what a case is about. Each entry lasts an hour.
SealRequest session(std::int64_t at, std::int64_t points, EventKind kind = EventKind::VerifiedSession) {
    return {at, kind, "local:/games/harbor.exe", "Harbor", "unknown", "", 3600, points};
}

std::vector<SealedEntry> chainOf(const std::vector<SealRequest>& requests) {
    std::vector<SealedEntry> entries;
    // Each request is sealed against the entries already made, since number, link and remaining
    // points all depend on them. The order of the requests therefore matters.
    for (const SealRequest& request : requests) entries.push_back(sealNextEntry(entries, request, kLedgerKey));
    return entries;
}

std::vector<std::string> linesOf(const std::vector<SealedEntry>& entries) {
    std::vector<std::string> lines;
    for (const SealedEntry& entry : entries) lines.push_back(entry.ledgerLine());
    return lines;
}

// The separator also follows the last line, so the text ends as a ledger file does.
std::string joined(const std::vector<std::string>& lines, std::string_view separator = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + std::string(separator);
    return text;
}

// An entry signed as it stands, caps not applied: what a forger holding the key could write.
SealedEntry signedAsIs(SealedEntry entry) {
    // Tests call this after changing a sealed entry. The fresh signature matches the changed
    // payload, so a rejection must come from some other rule than the signature.
    entry.signatureHex = hmacSha256Hex(entry.canonicalPayload(), kLedgerKey);
    return entry;
}

TEST(ProfileLedgerSealing, FirstEntryStartsTheChainAndTheSecondLinksToIt) {
    const std::vector<SealedEntry> entries = chainOf({session(kNow, 15), session(kNow + 10, 15)});
    EXPECT_EQ(entries[0].seq, 0);
    EXPECT_EQ(entries[0].prevHash, kChainStartMarker);
    EXPECT_EQ(entries[1].seq, 1);
    // The link covers the previous payload and its signature, joined by a bar, so replacing either
    // one breaks the next entry's link.
    EXPECT_EQ(entries[1].prevHash, sha256Hex(entries[0].canonicalPayload() + "|" + entries[0].signatureHex));
    EXPECT_EQ(entries[1].signatureHex, hmacSha256Hex(entries[1].canonicalPayload(), kLedgerKey));
}

// Without lengths, both entries would run key and title together as "local:/a|b|c" and one
// signature would fit both. With them the first reads 10:local:/a|b|1:c and the second
// 8:local:/a|3:b|c. An empty text is still framed, as 0: shows.
TEST(ProfileLedgerSealing, PayloadFramesEveryTextWithItsLength) {
    SealedEntry a = chainOf({session(kNow, 2)})[0];
    SealedEntry b = a;
    a.gameKey = "local:/a|b";
    a.gameTitle = "c";
    b.gameKey = "local:/a";
    b.gameTitle = "b|c";
    EXPECT_NE(a.canonicalPayload(), b.canonicalPayload());
    EXPECT_EQ(a.canonicalPayload(), "0|1765843200|15:verifiedSession|10:local:/a|b|1:c|7:unknown|0:|3600|2|7:LENGTHS");
}

// The requests in before are sealed first and pass through the same limits; the last two fields
// are what must remain of the points and the duration of the final request.
struct CapCase {
    const char* name;
    std::vector<SealRequest> before;
    SealRequest request;
    std::int64_t sealedXP;
    std::int64_t sealedDuration;

    // gtest prints a parameter through this function, so a failing case shows its name instead of
    // raw bytes.
    friend void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }
};

class ProfileLedgerCaps : public ::testing::TestWithParam<CapCase> {};

TEST_P(ProfileLedgerCaps, SealThePointsTheCapsLeave) {
    const CapCase& c = GetParam();
    const std::vector<SealedEntry> before = chainOf(c.before);
    const SealedEntry sealed = sealNextEntry(before, c.request, kLedgerKey);
    EXPECT_EQ(sealed.xpDelta, c.sealedXP);
    EXPECT_EQ(sealed.durationSeconds, c.sealedDuration);
    EXPECT_EQ(sealed.seq, static_cast<std::int64_t>(before.size()));
    // Whatever the caps did, the entry verifies after the ones before it.
    std::vector<SealedEntry> all = before;
    all.push_back(sealed);
    // The verifier works out the limits again from the text alone, so this fails if sealing and
    // verifying ever disagree about a cap.
    EXPECT_TRUE(verifyLedgerText(ledgerText(all), kLedgerKey).isIntact());
}

SealRequest withDuration(SealRequest request, std::int64_t seconds) {
    request.durationSeconds = seconds;
    return request;
}

// A single entry gets at most 150 points, and sessions within a day at most 400 together. Three
// sessions of 130 make 390, so a request for 20 is sealed with 10. Console and verified sessions
// draw on the same 400: 150 + 150 leaves 100 of the 120 asked for. Saves and binaries are outside
// the daily limit. An entry 86399 seconds old still counts, one of exactly 86400 no longer does. A
// request that gets no points is still sealed with its full duration, while negative points and
// durations become zero.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileLedgerCaps,
    ::testing::Values(CapCase{"negativeRequest", {}, session(kNow, -5), 0, 3600},
                      CapCase{"aboveSingleCap", {}, session(kNow, 151), 150, 3600},
                      CapCase{"negativeDuration", {}, withDuration(session(kNow, 10), -7), 10, 0},
                      CapCase{"windowLeavesTen",
                              {session(kNow - 3, 130), session(kNow - 2, 130), session(kNow - 1, 130)},
                              session(kNow, 20),
                              10,
                              3600},
                      CapCase{"windowFull",
                              {session(kNow - 3, 150), session(kNow - 2, 150), session(kNow - 1, 100)},
                              session(kNow, 20),
                              0,
                              3600},
                      CapCase{"consoleSessionsShareTheWindow",
                              {session(kNow - 2, 150, EventKind::ConsoleOrWebSession), session(kNow - 1, 150)},
                              session(kNow, 120, EventKind::ConsoleOrWebSession),
                              100,
                              3600},
                      CapCase{"saveBackupIsNotLimited",
                              {session(kNow - 3, 150), session(kNow - 2, 150), session(kNow - 1, 100)},
                              session(kNow, 30, EventKind::VerifiedSaveBackup),
                              30,
                              3600},
                      CapCase{"binaryIsNotLimited",
                              {session(kNow - 3, 150), session(kNow - 2, 150), session(kNow - 1, 100)},
                              session(kNow, 30, EventKind::VerifiedBinary),
                              30,
                              3600},
                      CapCase{"exactlyADayAwayDoesNotCount",
                              {session(kNow - 86400, 150), session(kNow - 86400, 150), session(kNow - 86400, 100)},
                              session(kNow, 120),
                              120,
                              3600},
                      CapCase{"oneSecondInsideADayCounts",
                              {session(kNow - 86399, 150), session(kNow - 86399, 150), session(kNow - 86399, 100)},
                              session(kNow, 120),
                              0,
                              3600}));

// Blank lines are skipped, not counted as rejected, so a ledger without entries is intact.
TEST(ProfileLedgerVerification, EmptyAndBlankTextsAreIntactAndEmpty) {
    for (const std::string_view text : {"", "\n\n", "  \r\n\t\n"}) {
        const VerificationResult result = verifyLedgerText(text, kLedgerKey);
        EXPECT_TRUE(result.verifiedEntries.empty());
        EXPECT_EQ(result.rejectedCount, 0);
        EXPECT_TRUE(result.isIntact());
    }
}

TEST(ProfileLedgerVerification, ByteOrderMarkAndLineBreakFormsVerifyTheSame) {
    const std::vector<SealedEntry> entries = chainOf({session(kNow, 15), session(kNow + 5, 15), session(kNow + 9, 2)});
    const std::vector<std::string> lines = linesOf(entries);
    // Besides line feeds these are a byte order mark with CRLF, bare carriage returns, the UTF-8
    // line separator U+2028, and blank lines with indented entries. Entries must come out equal in
    // each form, so neither line endings nor surrounding spaces take part in the signature.
    for (const std::string& text : {joined(lines), "\xEF\xBB\xBF" + joined(lines, "\r\n"), joined(lines, "\r"),
                                    joined(lines, "\xE2\x80\xA8"), joined(lines, "\n\n  ")}) {
        const VerificationResult result = verifyLedgerText(text, kLedgerKey);
        EXPECT_EQ(result.verifiedEntries, entries);
        EXPECT_EQ(result.rejectedCount, 0);
    }
}

// The function changes a sealed entry in place and leaves the signature as it was, unless the
// signature is the thing it changes.
struct DamageCase {
    const char* name;
    std::function<void(SealedEntry&)> damage;

    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class ProfileLedgerDamage : public ::testing::TestWithParam<DamageCase> {};

// A change to the second of four entries rejects it and every entry after it.
TEST_P(ProfileLedgerDamage, RejectsTheChangedEntryAndTheRest) {
    // The fourth entry is a binary, which shows that the break also rejects kinds outside the
    // daily limit.
    std::vector<SealedEntry> entries = chainOf({session(kNow, 15), session(kNow + 1, 15), session(kNow + 2, 15),
                                                session(kNow + 3, 15, EventKind::VerifiedBinary)});
    // The damage is done after the whole chain is sealed. Entry 1 fails by itself; entries 2 and 3
    // are unchanged but have no accepted predecessor to link to, which makes three rejected.
    GetParam().damage(entries[1]);
    const VerificationResult result = verifyLedgerText(ledgerText(entries), kLedgerKey);
    ASSERT_EQ(result.verifiedEntries.size(), 1u);
    EXPECT_EQ(result.verifiedEntries[0], entries[0]);
    EXPECT_EQ(result.rejectedCount, 3);
}

// Several changed values would be valid by themselves, such as 16 points, another known kind or
// 36000 seconds, so it is the signature that has to catch them. The signature must match exactly:
// upper-case digits, 63 or 65 characters all fail.
INSTANTIATE_TEST_SUITE_P(
    Fields, ProfileLedgerDamage,
    ::testing::Values(DamageCase{"seq", [](SealedEntry& e) { e.seq = 7; }},
                      DamageCase{"timestamp", [](SealedEntry& e) { e.timestampEpoch += 1; }},
                      DamageCase{"kind", [](SealedEntry& e) { e.kind = EventKind::ConsoleOrWebSession; }},
                      DamageCase{"gameKey", [](SealedEntry& e) { e.gameKey += "x"; }},
                      DamageCase{"gameTitle", [](SealedEntry& e) { e.gameTitle = "Other"; }},
                      DamageCase{"binary", [](SealedEntry& e) { e.binarySHA256 = "runtime-hosted"; }},
                      DamageCase{"save", [](SealedEntry& e) { e.saveSHA256 = "ab"; }},
                      DamageCase{"duration", [](SealedEntry& e) { e.durationSeconds = 36000; }},
                      DamageCase{"xp", [](SealedEntry& e) { e.xpDelta = 16; }},
                      DamageCase{"prevHash", [](SealedEntry& e) { e.prevHash = std::string(64, '0'); }},
                      DamageCase{"signature", [](SealedEntry& e) { e.signatureHex[10] ^= 1; }},
                      DamageCase{"upperCaseSignature",
                                 [](SealedEntry& e) {
                                     for (char& c : e.signatureHex) c = static_cast<char>(std::toupper(c));
                                 }},
                      DamageCase{"signature63", [](SealedEntry& e) { e.signatureHex.pop_back(); }},
                      DamageCase{"signature65", [](SealedEntry& e) { e.signatureHex += "0"; }},
                      DamageCase{"pipeMovedBetweenKeyAndTitle", [](SealedEntry& e) {
                                     // The key grows from 23 to 27 characters and the title
                                     // shrinks from six to three, so the framed lengths in the
                                     // payload change along with the texts.
                                     e.gameKey = "local:/games/harbor.exe|Har";
                                     e.gameTitle = "bor";
                                 }}));

// Lines 1 and 2 of four swapped: line 2 comes too early, line 1 still follows line 0, and line 3 no longer
// follows anything accepted.
TEST(ProfileLedgerVerification, SwappedLinesRejectTheLineOutOfPlaceAndTheRest) {
    const std::vector<SealedEntry> entries =
        chainOf({session(kNow, 15), session(kNow + 1, 15), session(kNow + 2, 15), session(kNow + 3, 15)});
    const std::vector<std::string> lines = linesOf(entries);
    const VerificationResult result = verifyLedgerText(joined({lines[0], lines[2], lines[1], lines[3]}), kLedgerKey);
    EXPECT_EQ(result.verifiedEntries, (std::vector<SealedEntry>{entries[0], entries[1]}));
    EXPECT_EQ(result.rejectedCount, 2);
}

// Half a line is no complete record and cannot be decoded. The line after it is whole, but its
// predecessor was never accepted, so both are rejected.
TEST(ProfileLedgerVerification, ALineCutMidwayRejectsItAndTheRest) {
    const std::vector<std::string> lines =
        linesOf(chainOf({session(kNow, 15), session(kNow + 1, 15), session(kNow + 2, 15)}));
    const VerificationResult result =
        verifyLedgerText(joined({lines[0], lines[1].substr(0, lines[1].size() / 2), lines[2]}), kLedgerKey);
    EXPECT_EQ(result.verifiedEntries.size(), 1u);
    EXPECT_EQ(result.rejectedCount, 2);
}

// Links point backwards only, so a chain that ends early is complete in itself: two entries verify
// and none is rejected.
TEST(ProfileLedgerVerification, DroppingTheLastLineLeavesTheRestIntact) {
    const std::vector<SealedEntry> entries = chainOf({session(kNow, 15), session(kNow + 1, 15), session(kNow + 2, 15)});
    std::vector<std::string> lines = linesOf(entries);
    lines.pop_back();
    const VerificationResult result = verifyLedgerText(joined(lines), kLedgerKey);
    EXPECT_EQ(result.verifiedEntries.size(), 2u);
    EXPECT_TRUE(result.isIntact());
}

TEST(ProfileLedgerVerification, AnUnknownKindRejectsTheLineAndTheRest) {
    std::vector<std::string> lines =
        linesOf(chainOf({session(kNow, 15), session(kNow + 1, 15), session(kNow + 2, 15)}));
    // The replacement has the same length and differs only in the case of its last letter. The
    // line remains well-formed JSON, and kinds are compared with regard to case.
    lines[1].replace(lines[1].find("verifiedSession"), 15, "verifiedSessioN");
    const VerificationResult result = verifyLedgerText(joined(lines), kLedgerKey);
    EXPECT_EQ(result.verifiedEntries.size(), 1u);
    EXPECT_EQ(result.rejectedCount, 2);
}

// The bad line stands between two entries that link to each other. It adds one to the rejected
// count, but as it never belonged to the chain, the next entry still finds its predecessor.
TEST(ProfileLedgerVerification, AnInvalidUtf8LineIsRejectedAlone) {
    const std::vector<SealedEntry> entries = chainOf({session(kNow, 15), session(kNow + 1, 15)});
    const std::vector<std::string> lines = linesOf(entries);
    const VerificationResult result =
        verifyLedgerText(joined({lines[0], "{\"gameKey\":\"\xFF\"}", lines[1]}), kLedgerKey);
    EXPECT_EQ(result.verifiedEntries, entries);
    EXPECT_EQ(result.rejectedCount, 1);
}

TEST(ProfileLedgerVerification, AcceptsLinksMadeFromThePreviousLineText) {
    std::vector<SealedEntry> entries = chainOf({session(kNow, 15)});
    const std::string first = entries[0].ledgerLine();
    SealedEntry second = sealNextEntry(entries, session(kNow + 1, 15), kLedgerKey);
    // Two forms of link are accepted: the hash of payload and signature that sealing writes, and
    // the hash of the previous line's full text used here. The entry is signed again because its
    // link was changed after sealing.
    second.prevHash = sha256Hex(first);
    second = signedAsIs(second);
    const VerificationResult result = verifyLedgerText(joined({first, second.ledgerLine()}), kLedgerKey);
    EXPECT_EQ(result.verifiedEntries.size(), 2u);
    EXPECT_TRUE(result.isIntact());
}

// Two sessions of 150 leave 400 - 300 = 100 points, which is what sealing grants. Raising the
// entry to 150 keeps it within the single-entry cap and it is signed correctly, so only the daily
// sum, recomputed while verifying, can reject it.
TEST(ProfileLedgerVerification, AValidlySignedEntryBeyondTheDailyWindowIsRejected) {
    std::vector<SealedEntry> entries = chainOf({session(kNow, 150), session(kNow + 1, 150)});
    SealedEntry forged = sealNextEntry(entries, session(kNow + 2, 150), kLedgerKey);
    ASSERT_EQ(forged.xpDelta, 100);
    forged.xpDelta = 150;
    entries.push_back(signedAsIs(forged));
    const VerificationResult result = verifyLedgerText(ledgerText(entries), kLedgerKey);
    EXPECT_EQ(result.verifiedEntries.size(), 2u);
    EXPECT_EQ(result.rejectedCount, 1);
}

TEST(ProfileLedgerVerification, OutOfRangeNumbersAreRejectedEvenWhenSigned) {
    for (const auto& damage : std::vector<std::function<void(SealedEntry&)>>{
             [](SealedEntry& e) { e.xpDelta = 151; }, [](SealedEntry& e) { e.xpDelta = -1; },
             [](SealedEntry& e) { e.durationSeconds = -1; }, [](SealedEntry& e) { e.timestampEpoch = -1; }}) {
        // A save backup is exempt from the daily limit, and the entry is the first of its chain.
        // With a valid signature on top, nothing but the range checks is left to reject it: at
        // most 150 points, and no negative points, duration or time.
        SealedEntry entry = sealNextEntry({}, session(kNow, 15, EventKind::VerifiedSaveBackup), kLedgerKey);
        damage(entry);
        const VerificationResult result = verifyLedgerText(signedAsIs(entry).ledgerLine(), kLedgerKey);
        EXPECT_TRUE(result.verifiedEntries.empty());
        EXPECT_EQ(result.rejectedCount, 1);
    }
}

// The first signature already fails, and the second entry then has neither a valid signature nor
// an accepted predecessor.
TEST(ProfileLedgerVerification, AnotherKeyRejectsEverything) {
    const std::string text = ledgerText(chainOf({session(kNow, 15), session(kNow + 1, 15)}));
    const VerificationResult result = verifyLedgerText(text, std::vector<std::uint8_t>(32, 0x36));
    EXPECT_TRUE(result.verifiedEntries.empty());
    EXPECT_EQ(result.rejectedCount, 2);
}

TEST(ProfileLedgerFile, LinesAreCompactWithSortedMembersAndEndInLineFeeds) {
    const std::vector<SealedEntry> entries = chainOf({session(kNow, 15)});
    const std::string text = ledgerText(entries);
    EXPECT_EQ(text.substr(0, 16), "{\"binarySHA256\":");
    EXPECT_EQ(text.back(), '\n');
    // None of the sealed values contains a space, so one found here could only come from the
    // formatting.
    EXPECT_EQ(text.find(' '), std::string::npos);
    const std::vector<std::string> order = {"binarySHA256", "durationSeconds", "gameKey",    "gameTitle",
                                            "kind",         "prevHash",        "saveSHA256", "seq",
                                            "signatureHex", "timestampEpoch",  "xpDelta"};
    std::size_t last = 0;
    for (const std::string& member : order) {
        const std::size_t at = text.find("\"" + member + "\":");
        ASSERT_NE(at, std::string::npos) << member;
        // Each member must start after the one before it. Both sides are shifted by one so that
        // the starting value 0 stands for "nothing found yet".
        EXPECT_GT(at + 1, last) << member;
        last = at + 1;
    }
    // Reading the line back must give an equal entry, signature and link included.
    EXPECT_EQ(SealedEntry::fromLedgerLine(entries[0].ledgerLine()), entries[0]);
}

TEST(ProfileLedgerFile, ARecordWithAMissingOrMistypedMemberDoesNotDecode) {
    const std::string line = chainOf({session(kNow, 15)})[0].ledgerLine();
    std::string missing = line;
    // Renaming the member makes xpDelta missing and adds an unknown one, while the line remains
    // valid JSON. The edits below likewise keep valid JSON, so it is the decoder's own checks that
    // refuse a fraction, a quoted number and an array.
    missing.replace(missing.find("\"xpDelta\""), 9, "\"xpDeltas\"");
    EXPECT_FALSE(SealedEntry::fromLedgerLine(missing));
    std::string fractional = line;
    fractional.replace(fractional.find("\"seq\":0"), 7, "\"seq\":0.5");
    EXPECT_FALSE(SealedEntry::fromLedgerLine(fractional));
    std::string quoted = line;
    quoted.replace(quoted.find("\"seq\":0"), 7, "\"seq\":\"0\"");
    EXPECT_FALSE(SealedEntry::fromLedgerLine(quoted));
    EXPECT_FALSE(SealedEntry::fromLedgerLine("[]"));
}

}  // namespace
}  // namespace tolvane::ledger
