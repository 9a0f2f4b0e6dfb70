/*
 * Checks how entries about offline play are built from an app details answer and how a stored list
 * of them is read and written. Both readers drop what they cannot use and keep the rest, so one
 * bad record does not cost the others. Verdicts and notes for fresh entries come from classify,
 * while stored entries bring their own.
 */
#include <gtest/gtest.h>

#include "core/json/JsonReader.h"
#include "core/offline/OfflineEntry.h"

namespace tolvane::offline {
namespace {

std::vector<std::uint32_t> ids(const std::vector<OfflineEntry>& entries) {
    std::vector<std::uint32_t> out;
    for (const OfflineEntry& entry : entries) out.push_back(entry.appID);
    return out;
}

TEST(OfflineEntry, AnAnswerYieldsEntriesOnlyForDecimalIdsWithSuccessAndData) {
    // Only 440, 570 and 1174180 survive. The success value must be the boolean true and data must
    // be an object, though an empty one will do. Keys must be plain digits within 32 bits:
    // 4294967296 is 2^32, one too many.
    const std::string body = R"({
        "440": {"success": true, "data": {"categories": [{"id": 2, "description": "Single-player"},
                                                         {"id": 9}, {"description": 7}, "x",
                                                         {"description": "Steam Cloud"}]}},
        "570": {"success": true, "data": {}},
        "730": {"success": false},
        "10": {"success": true, "data": []},
        "20": {"success": "true", "data": {}},
        "abc": {"success": true, "data": {}},
        "-5": {"success": true, "data": {}},
        "+6": {"success": true, "data": {}},
        "4294967296": {"success": true, "data": {}},
        "1174180": {"success": true, "data": {"categories": [{"description": "Multi-player"}]}}
    })";
    const std::vector<OfflineEntry> entries = entriesFromAppDetails(body);
    ASSERT_EQ(ids(entries), (std::vector<std::uint32_t>{440, 570, 1174180}));
    // Only text descriptions count, so id 9, the number 7 and the bare "x" are skipped without
    // losing the entry.
    EXPECT_EQ(entries[0].categories, (std::vector<std::string>{"Single-player", "Steam Cloud"}));
    EXPECT_EQ(entries[0].verdict, OfflineVerdict::WorksOffline);
    EXPECT_EQ(entries[0].note, classify(440, entries[0].categories).note);
    // No description texts: the verdict the rules give for no categories.
    EXPECT_TRUE(entries[1].categories.empty());
    EXPECT_EQ(entries[1].verdict, classify(570, {}).verdict);
    // Comes from the known exception for 1174180, not from its category.
    EXPECT_EQ(entries[2].verdict, OfflineVerdict::NeedsFirstSignIn);
}

TEST(OfflineEntry, BodiesThatAreNotObjectsYieldNothing) {
    // The fourth text lacks its closing brace; the last is a valid object whose only member is not
    // one.
    for (const std::string body : {"", "null", "[]", "{\"440\": null", "\xff\xfe", "{\"440\": 5}"}) {
        EXPECT_TRUE(entriesFromAppDetails(body).empty()) << body;
    }
}

TEST(OfflineEntry, TheStoredListDecodesEntryByEntry) {
    const OfflineEntry kept{440, OfflineVerdict::OnlineOnly, {"Online PvP"}, "needs the internet"};
    // Stricter than the app details reader: one category that is not text, the 3 in 572, drops the
    // whole entry. A missing note, an unknown verdict word and a negative ID do so too, while
    // 4294967295, the largest 32-bit ID, is kept.
    const auto stored = json::try_parse_json(R"([
        {"appID": 440, "verdict": "onlineOnly", "categories": ["Online PvP"], "note": "needs the internet"},
        {"appID": 570, "verdict": "onlineOnly", "categories": []},
        {"appID": 571, "verdict": "sometimes", "categories": [], "note": ""},
        {"appID": -1, "verdict": "unknown", "categories": [], "note": ""},
        {"appID": 572, "verdict": "unknown", "categories": [3], "note": ""},
        "not an entry",
        {"appID": 4294967295, "verdict": "worksOffline", "categories": [], "note": "n"}
    ])");
    ASSERT_TRUE(stored);
    const std::vector<OfflineEntry> entries = decodeOfflineEntries(*stored);
    ASSERT_EQ(ids(entries), (std::vector<std::uint32_t>{440, 4294967295u}));
    EXPECT_EQ(entries[0], kept);
    EXPECT_TRUE(decodeOfflineEntries(json::JsonValue::object()).empty());
}

TEST(OfflineEntry, EncodedEntriesReadBackTheSame) {
    // The second note holds a dash in UTF-8, so the round trip also covers text outside ASCII.
    const std::vector<OfflineEntry> entries{
        {1, OfflineVerdict::WorksOffline, {"Single-player"}, "a"},
        {2, OfflineVerdict::NeedsFirstSignIn, {}, "b \xE2\x80\x94 c"},
        {3, OfflineVerdict::Unknown, {"x", "y"}, ""},
    };
    const std::string text = encodeOfflineEntries(entries).to_json_string();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto document = json::try_parse_json(text);
    ASSERT_TRUE(document);
    EXPECT_EQ(decodeOfflineEntries(*document), entries);
}

}  // namespace
}  // namespace tolvane::offline
