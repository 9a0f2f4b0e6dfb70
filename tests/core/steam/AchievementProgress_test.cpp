/*
 * Tests reading Steam achievement progress from binary key-values, from the tree parser up to the
 * percentage text. parseAchievementProgress joins a schema, which lists the achievements, with
 * optional statistics, which say what is unlocked and when. One test compares it with files and
 * expected values written by a fixture run; the others build short byte strings. There vdfMap only
 * opens a map, so kVdfMapEnd must follow for each one unless the input is meant to break off.
 */
#include <gtest/gtest.h>

#include "core/steam/AchievementProgress.h"
#include "core/steam/BinaryVdfTree.h"
#include "tests/core/steam/BinaryVdfText.h"
#include "tests/core/steam/SteamFixtures.h"

namespace tolvane::steam {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies by length, so zero bytes inside the data survive.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(AchievementProgress, ReadsPythonVdfFixtures) {
    testing::TempDir dir;
    // The fixture run has to come first, because it writes the three files read below.
    testing::runSteamFixtures("achievements '" + dir.path().string() + "'");
    const json::JsonValue expected = testing::readJsonFile(dir.path() / "expected.json");
    const Bytes schema = bytesOf(testing::readFile(dir.path() / "schema.bin"));
    const Bytes stats = bytesOf(testing::readFile(dir.path() / "stats.bin"));
    const auto progress = parseAchievementProgress(1174180, schema, Bytes(stats));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->gameName, expected.get("gameName")->as_str());
    EXPECT_EQ(progress->unlockedCount, expected.get("unlockedCount")->as_i64());
    EXPECT_EQ(progress->totalCount, expected.get("totalCount")->as_i64());
    EXPECT_EQ(progress->hasSyncedUserStats, expected.get("hasSyncedUserStats")->as_bool());
    const auto& items = *expected.get("items")->as_array();
    // This must stop the test on a mismatch, since the loop indexes progress->items by the
    // expected count.
    ASSERT_EQ(progress->items.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SteamAchievementItem& item = progress->items[i];
        EXPECT_EQ(item.id, items[i].get("id")->as_str()) << i;
        EXPECT_EQ(item.title, items[i].get("title")->as_str()) << i;
        EXPECT_EQ(item.detail, items[i].get("detail")->as_str()) << i;
        EXPECT_EQ(item.unlocked, items[i].get("unlocked")->as_bool()) << i;
        const json::JsonValue* at = items[i].get("unlockedAt");
        EXPECT_EQ(item.unlockedAtUnixSeconds, at ? at->as_u32() : std::nullopt) << i;
    }
    EXPECT_EQ(progress->formattedPercent(), "67%");

    // Without statistics every achievement is locked and nothing is synchronised.
    const auto locked = parseAchievementProgress(1174180, schema, std::nullopt);
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->unlockedCount, 0);
    EXPECT_FALSE(locked->hasSyncedUserStats);
}

TEST(BinaryVdfTree, TruncationUnknownTypesAndSkippedValues) {
    EXPECT_TRUE(parseBinaryVdf({}).empty());
    EXPECT_TRUE(parseBinaryVdf(bytesOf(kVdfMapEnd)).empty());
    // Lengths are given explicitly because these literals contain zero bytes, where a plain
    // conversion to std::string would stop.
    const std::string pointer = std::string("\x04p\0", 3) + "abcd";
    // The literal is split because c is a hex digit: written together, the escape would swallow it
    // and become 0x6c. The same split protects the b and the 1 further down.
    const std::string colour = std::string(
                                   "\x06"
                                   "c\0",
                                   3) +
                               "\x01\x02\x03\x04";
    const std::string wide = std::string("\x05w\0", 3) + std::string("h\0i\0\0\0", 6);
    // The pointer, colour and wide string are skipped by their sizes, so a and b after them are
    // read. The unknown type 9 has no known size to skip, so the read ends there and c is lost,
    // which leaves two entries.
    const BinaryVdfMap map = parseBinaryVdf(bytesOf(pointer + colour + wide + vdfString("a", "1") + vdfU32("b", 7) +
                                                    std::string("\x09x\0", 3) + vdfString("c", "3")));
    ASSERT_EQ(map.size(), 2u);
    ASSERT_NE(lookup(map, "a"), nullptr);
    ASSERT_NE(lookup(map, "b"), nullptr);
    EXPECT_EQ(lookup(map, "a")->asUInt32(), 1u);
    EXPECT_EQ(lookup(map, "b")->asUInt32(), 7u);
    EXPECT_EQ(lookup(map, "p"), nullptr);

    // The length of 15 covers the type byte, the key with its zero and twelve letters, but no
    // closing zero. The value of b therefore never ends and only a is kept.
    const BinaryVdfMap truncated = parseBinaryVdf(bytesOf(vdfString("a", "x") + std::string("\x01"
                                                                                            "b\0unterminated",
                                                                                            15)));
    EXPECT_EQ(truncated.size(), 1u);
}

TEST(BinaryVdfTree, AsUInt32OfStrings) {
    // A sign is accepted as long as the number stays in range, so -0 reads as 0 but -1 does not.
    // 4294967296 is one more than 32 bits can hold.
    const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> cases{
        {"42", 42u},          {"+42", 42u},       {"-0", 0u},
        {"-1", std::nullopt}, {"", std::nullopt}, {"4294967296", std::nullopt},
        {"4x", std::nullopt}};
    for (const auto& [text, value] : cases) EXPECT_EQ(BinaryVdfValue(text).asUInt32(), value) << text;
    // A 64-bit value is not narrowed, even when it would fit as 42 does.
    EXPECT_EQ(BinaryVdfValue(std::uint64_t{42}).asUInt32(), std::nullopt);
}

TEST(BinaryVdfTree, NestingBeyondTwelveLevelsIsKeptEmptyAndEndsTheRead) {
    std::string deep;
    // Thirteen maps are opened but only twelve can be walked. The twelfth exists with nothing in
    // it, so the thirteenth and the x inside it are not kept.
    for (int i = 0; i < 13; ++i) deep += vdfMap("m");
    deep += vdfString("x", "1");
    const BinaryVdfMap map = parseBinaryVdf(bytesOf(deep + kVdfMapEnd + vdfString("after", "1")));
    const BinaryVdfMap* level = &map;
    for (int i = 0; i < 12; ++i) {
        ASSERT_NE(lookup(*level, "m"), nullptr) << i;
        level = lookup(*level, "m")->asMap();
    }
    EXPECT_TRUE(level->empty());
    EXPECT_EQ(lookup(map, "after"), nullptr);
}

// Wraps the entries in four maps, closed by the four end markers. The statistics must use the same
// block number 3 to match, and it also shows up in the made-up id ach_3_7.
std::string schemaWith(const std::string& bits) {
    return vdfMap("7") + vdfString("gamename", "G") + vdfMap("stats") + vdfMap("3") + vdfMap("bits") + bits +
           kVdfMapEnd + kVdfMapEnd + kVdfMapEnd + kVdfMapEnd;
}

TEST(AchievementProgress, BitsTimesAndMadeUpIDs) {
    const std::string bits = vdfMap("0") + vdfString("name", "A") + kVdfMapEnd + vdfMap("1") + vdfString("name", "B") +
                             kVdfMapEnd + vdfMap("2") + vdfString("name", "C") + kVdfMapEnd + vdfMap("7") + kVdfMapEnd +
                             vdfMap("32") + vdfString("name", "OUT") + kVdfMapEnd + vdfMap("-1") +
                             vdfString("name", "NEG") + kVdfMapEnd;
    // The data word has bits 0, 2, 7 and 31 set, which unlocks A, C and the nameless entry 7. C
    // has a time of 0, which counts as no time, and B's time is a 64-bit value that neither
    // unlocks it nor dates it. Number 32 has no bit in the word, yet it has a time and is expected
    // as unlocked.
    const std::string stats = vdfMap("cache") + vdfMap("3") + vdfU32("data", 5 | (1U << 7) | 0x80000000U) +
                              vdfMap("AchievementTimes") + vdfU32("2", 0) + vdfU32("32", 86400) +
                              std::string(
                                  "\x07"
                                  "1\0",
                                  3) +
                              std::string(8, '\x01') + kVdfMapEnd + kVdfMapEnd + kVdfMapEnd;
    const auto progress = parseAchievementProgress(7, bytesOf(schemaWith(bits)), bytesOf(stats));
    ASSERT_TRUE(progress);
    std::vector<std::tuple<std::string, bool, std::optional<std::uint32_t>>> got;
    for (const auto& item : progress->items) got.emplace_back(item.id, item.unlocked, item.unlockedAtUnixSeconds);
    // The order is by number, not as written or as text: -1 comes first although it was added
    // last, and 7 comes before 32.
    const std::vector<std::tuple<std::string, bool, std::optional<std::uint32_t>>> want{
        {"NEG", false, std::nullopt}, {"A", true, std::nullopt},       {"B", false, std::nullopt},
        {"C", true, std::nullopt},    {"ach_3_7", true, std::nullopt}, {"OUT", true, 86400u}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(progress->items[4].title, "ach_3_7");
    EXPECT_EQ(progress->items[4].detail, "");
}

TEST(AchievementProgress, NoAchievementsGiveNothing) {
    EXPECT_FALSE(parseAchievementProgress(7, {}, std::nullopt));
    // A known app without stats, and a bits entry that is a string instead of a map, both leave no
    // achievement and so no result.
    EXPECT_FALSE(
        parseAchievementProgress(7, bytesOf(vdfMap("7") + vdfString("gamename", "G") + kVdfMapEnd), std::nullopt));
    EXPECT_FALSE(parseAchievementProgress(7, bytesOf(schemaWith(vdfString("0", "not a map"))), std::nullopt));
}

TEST(AchievementProgress, PercentTexts) {
    // Halves round up: 199 of 200 is 99.5 and gives 100, and 13 of 40 is 32.5 and gives 33. For 1
    // of 200, or 0.5, the text says <1% while the number is 1. A total of zero gives 0.
    const std::vector<std::tuple<std::int64_t, std::int64_t, std::string, std::int64_t>> cases{
        {1, 200, "<1%", 1}, {199, 200, "100%", 100}, {0, 200, "0%", 0}, {13, 40, "33%", 33}, {0, 0, "0%", 0}};
    for (const auto& [unlocked, total, text, rounded] : cases) {
        SteamAchievementProgress progress;
        progress.unlockedCount = unlocked;
        progress.totalCount = total;
        EXPECT_EQ(progress.formattedPercent(), text);
        EXPECT_EQ(progress.roundedPercent(), rounded);
    }
}

}  // namespace
}  // namespace tolvane::steam
