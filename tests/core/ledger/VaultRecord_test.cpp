/*
 * Tests the text form of the save index: what encoding writes, and how decoding copes with damage.
 * Decoding judges the records one by one, keeps the good ones and counts the rest, so a caller has
 * to look at complete() before treating the result as the whole index.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ledger/VaultRecord.h"

namespace tolvane::ledger {
namespace {

SavedGameVaultRecord record(const std::string& key) {
    return {key,
            "Harbor: Deep",
            "/home/u/.cxoffice/b/drive_c/users/u/Documents/Harbor",
            "/home/u/.local/share/Tolvane/Vault/Saves/Harbor_ Deep/Latest",
            *model::parseIso8601("2026-12-16T03:28:00Z"),
            4,
            70000,
            std::string(64, 'a'),
            3};
}

TEST(SaveIndex, RoundTripsWithSortedKeysAndMembers) {
    // Listed with z first, so finding a first in the text shows that the keys are sorted.
    const SaveIndex index = {{"local:/z.exe", record("local:/z.exe")}, {"local:/a.exe", record("local:/a.exe")}};
    const std::string text = encodeSaveIndex(index);
    EXPECT_LT(text.find("local:/a.exe"), text.find("local:/z.exe"));
    EXPECT_LT(text.find("combinedSHA256"), text.find("evolutionCount"));
    EXPECT_LT(text.find("totalBytes"), text.find("vaultLatestPath"));
    EXPECT_NE(text.find("\"2026-12-16T03:28:00Z\""), std::string::npos);
    const DecodedSaveIndex decoded = decodeSaveIndex(text);
    EXPECT_TRUE(decoded.complete());
    EXPECT_EQ(decoded.records, index);
}

TEST(SaveIndex, KeepsTheRecordsThatDecodeAndSaysTheRestDidNot) {
    const SaveIndex index = {{"local:/a.exe", record("local:/a.exe")}, {"local:/b.exe", record("local:/b.exe")}};
    std::string text = encodeSaveIndex(index);
    // The second record's date gains a fraction; the first record loses its evolution count.
    const std::size_t second = text.find("local:/b.exe");
    // The search starts at the second key so that the equal date in the first record is left
    // alone. A fraction of a second is refused here, although parseIso8601 itself can read one.
    text.replace(text.find("03:28:00Z", second), 9, "03:28:00.5Z");
    text.replace(text.find("\"evolutionCount\""), 16, "\"evolutionCounts\"");
    DecodedSaveIndex decoded = decodeSaveIndex(text);
    EXPECT_FALSE(decoded.complete());
    EXPECT_EQ(decoded.droppedRecords, 2u);
    EXPECT_TRUE(decoded.records.empty());

    // Starting again from fresh text leaves one damaged record, the first; the other must survive.
    text = encodeSaveIndex(index);
    text.replace(text.find("\"evolutionCount\""), 16, "\"evolutionCounts\"");
    decoded = decodeSaveIndex(text);
    EXPECT_FALSE(decoded.complete());
    ASSERT_EQ(decoded.records.size(), 1u);
    EXPECT_EQ(decoded.records.begin()->first, "local:/b.exe");
}

TEST(SaveIndex, TextThatIsNotAnObjectIsIncomplete) {
    for (const std::string_view text : {"", "[]", "{", "not json"}) {
        const DecodedSaveIndex decoded = decodeSaveIndex(text);
        EXPECT_FALSE(decoded.isObject) << text;
        EXPECT_TRUE(decoded.records.empty());
    }
    // An empty object is a whole index with no records, unlike empty text.
    EXPECT_TRUE(decodeSaveIndex("{}").complete());
}

}  // namespace
}  // namespace tolvane::ledger
