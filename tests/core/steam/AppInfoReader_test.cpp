/*
 * Tests turning Steam's appinfo file into summaries keyed by app id. Fixture files in three header
 * layouts are read and compared as JSON with the expected facts, while the other tests assemble
 * files with AppInfoBuilder to control single bytes, sizes and nesting. Reading is expected to be
 * forgiving: a record that breaks off keeps what was read before the damage, one that is too short
 * is passed over, and an unknown header gives an empty result.
 */
#include <gtest/gtest.h>

#include "core/steam/AppInfoReader.h"
#include "tests/core/steam/BinaryVdfText.h"
#include "tests/core/steam/SteamFixtures.h"

namespace tolvane::steam {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An absent value becomes an explicit null instead of a missing member, because the comparison is
// made on the whole JSON text. The auto parameter lets optional strings and numbers share this.
json::JsonValue optionalJson(const auto& value) {
    if (!value) return json::JsonValue();
    return json::JsonValue(*value);
}

// The facts that python3-vdf put into the fixture, in the shape of the fixture's expected.json.
json::JsonValue factsOf(const AppInfoSummary& summary, bool full) {
    // Members must be added in the order of expected.json, since the two sides are compared as
    // text.
    json::JsonValue out = json::JsonValue::object();
    out.add("name", summary.name);
    out.add("type", summary.type);
    if (!full) return out;
    out.add("developer", optionalJson(summary.developer));
    out.add("publisher", optionalJson(summary.publisher));
    out.add("franchise", optionalJson(summary.franchise));
    out.add("releaseTimestamp", optionalJson(summary.releaseTimestamp));
    out.add("reviewScore", optionalJson(summary.reviewScore));
    out.add("reviewPercentage", optionalJson(summary.reviewPercentage));
    out.add("metacriticScore", optionalJson(summary.metacriticScore));
    out.add("controllerSupport", optionalJson(summary.controllerSupport));
    json::JsonValue list = json::JsonValue::array();
    for (const auto& os : summary.osList) list.push(os);
    out.add("osList", std::move(list));
    // The list was moved into out, so it gets a fresh array before it is filled again.
    list = json::JsonValue::array();
    for (const auto id : summary.categories) list.push(id);
    out.add("categories", std::move(list));
    list = json::JsonValue::array();
    for (const auto& genre : summary.steamGenres) list.push(genre);
    out.add("steamGenres", std::move(list));
    list = json::JsonValue::array();
    for (const auto& language : summary.languages) list.push(language);
    out.add("languages", std::move(list));
    return out;
}

// The parameter is the layout number, which selects the fixture file by name.
class AppInfoFixtures : public ::testing::TestWithParam<int> {};

// python3-vdf binary key-values in the three header layouts, with a wide string and a colour written before
// the facts of the first application: every later value must still be read.
TEST_P(AppInfoFixtures, ReadsWhatPythonVdfWrote) {
    testing::TempDir dir;
    testing::runSteamFixtures("appinfo '" + dir.path().string() + "'");
    const json::JsonValue expected = testing::readJsonFile(dir.path() / "expected.json");
    const AppInfoSummaries apps = readAppInfoFile(dir.path() / ("appinfo_v" + std::to_string(GetParam()) + ".vdf"));
    // Equal sizes together with a lookup of each expected id also rule out extra apps in the
    // result.
    ASSERT_EQ(apps.size(), expected.as_object()->size());
    for (const json::JsonMember& member : *expected.as_object()) {
        const auto it = apps.find(static_cast<std::uint32_t>(std::stoul(member.key)));
        ASSERT_NE(it, apps.end()) << member.key;
        // An expected entry with just name and type asks for the short form; more than two members
        // means the full set of facts is listed.
        const bool full = member.value.as_object()->size() > 2;
        EXPECT_EQ(factsOf(it->second, full).to_json_string(), member.value.to_json_string()) << member.key;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, AppInfoFixtures, ::testing::Values(27, 28, 29));

// A v28 file built by hand: magic, universe, then records of id, size, 60 header bytes and key-values.
class AppInfoBuilder {
public:
    explicit AppInfoBuilder(std::uint32_t magic = 0x07564428) { u32(magic).u32(1); }
    // Writes the lowest byte first whatever the byte order of the host: 0x07564428 becomes 28 44
    // 56 07. Returning the builder allows chained calls.
    AppInfoBuilder& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // The size field counts the header and the key-values but not the id and the size field
    // themselves. A reader steps to the next record by it, so it has to match the bytes appended
    // here.
    AppInfoBuilder& record(std::uint32_t id, const std::string& keyValues, std::size_t header = 60) {
        u32(id).u32(static_cast<std::uint32_t>(header + keyValues.size()));
        bytes_.insert(bytes_.end(), header, 0);
        bytes_.insert(bytes_.end(), keyValues.begin(), keyValues.end());
        return *this;
    }
    Bytes bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

TEST(AppInfoReader, HeaderAndRecordWalk) {
    // Three inputs that give no apps: 15 zero bytes, a well-formed record behind an unknown magic,
    // and a v29 file of 20 bytes that holds no record.
    EXPECT_TRUE(parseAppInfo(Bytes(15, 0)).empty());
    EXPECT_TRUE(parseAppInfo(AppInfoBuilder(0x07564430)
                                 .record(1, vdfMap("common") + vdfString("name", "x") + kVdfMapEnd + kVdfMapEnd)
                                 .bytes())
                    .empty());
    Bytes v29 = AppInfoBuilder(0x07564429).u32(16).u32(0).u32(0).bytes();
    EXPECT_TRUE(parseAppInfo(v29).empty());

    // The first end marker closes common, the second the outermost level of the record. Here
    // common stands at the top, while other tests put it inside an appinfo map; both are read.
    const std::string named = vdfMap("common") + vdfString("name", "Named") + kVdfMapEnd + kVdfMapEnd;
    // A record too short to hold key-value data is skipped; a zero id ends the walk.
    const Bytes walk =
        AppInfoBuilder().record(1, named).record(2, "", 10).record(3, named).record(0, named).record(4, named).bytes();
    // Record 2 is passed over by its stated size of 10, so 3 is still found, while 4 lies behind
    // the zero id. That leaves 1 and 3.
    const AppInfoSummaries apps = parseAppInfo(walk);
    EXPECT_EQ(apps.size(), 2u);
    EXPECT_TRUE(apps.contains(1) && apps.contains(3));
}

TEST(AppInfoReader, FirstNameLastNumberAndDamageKeepsWhatWasRead) {
    // For a repeated name the first one stays, but for a repeated number the last one wins: the
    // text 10 is replaced by the integer 0x4B, which is 75. The data then breaks off inside the
    // type, with neither the string nor the two maps closed, so type keeps its default of Game.
    // The OS list is lowercased and trimmed, and its empty parts are dropped.
    const std::string data = vdfMap("appinfo") + vdfMap("common") + vdfString("name", "First") +
                             vdfString("name", "Second") + vdfString("review_percentage", "10") +
                             std::string("\x02review_percentage\0\x4B\0\0\0", 23) +
                             vdfString("oslist", "Windows, MacOS,,") + std::string("\x01type\0Dem", 9);
    const AppInfoSummaries apps = parseAppInfo(AppInfoBuilder().record(9, data).bytes());
    ASSERT_TRUE(apps.contains(9));
    const AppInfoSummary& app = apps.at(9);
    EXPECT_EQ(app.name, "First");
    EXPECT_EQ(app.reviewPercentage, 75);
    EXPECT_EQ(app.osList, (std::vector<std::string>{"windows", "macos"}));
    EXPECT_EQ(app.type, "Game");
}

// The native build this system can run is the Linux one: a macOS build alone is none.
TEST(AppInfoReader, OnlyALinuxEntryInTheOSListIsANativeBuildHere) {
    // The native column is the expectation for hosts other than Apple's; Linux with a capital has
    // to count as well.
    struct Row {
        const char* oslist;
        bool native;
    };
    for (const Row& row : {Row{"windows,macos", false}, Row{"windows,linux", true}, Row{"Linux", true},
                           Row{"windows", false}, Row{"", false}}) {
        const std::string data = vdfMap("appinfo") + vdfMap("common") + vdfString("name", "Lantern") +
                                 vdfString("oslist", row.oslist) + kVdfMapEnd + kVdfMapEnd;
        const AppInfoSummaries apps = parseAppInfo(AppInfoBuilder().record(7, data).bytes());
        ASSERT_TRUE(apps.contains(7)) << row.oslist;
#if defined(__APPLE__)
        // The column does not apply on this platform, so the result is held against the macOS
        // check instead.
        EXPECT_EQ(apps.at(7).hasNativeHostBuild(), apps.at(7).hasNativeMacOS()) << row.oslist;
#else
        EXPECT_EQ(apps.at(7).hasNativeHostBuild(), row.native) << row.oslist;
#endif
    }
}

TEST(AppInfoReader, WideStringAndColourHaveSteamsSizes) {
    // A colour of 4 bytes whose last byte is not zero, then a wide string holding a zero byte in a code unit:
    // reading them with other sizes would lose the name after them.
    const std::string colour = std::string(
                                   "\x06"
                                   "c\0",
                                   3) +
                               "\x10\x20\x30\xFF";
    // The code units are 0x0041, 0x0100 and the closing 0x0000, stored low byte first. The second
    // and third bytes are both zero but belong to different units, so a search for two zero bytes
    // at any offset would end the string too early; the end has to be looked for in steps of two.
    const std::string wide = std::string(
                                 "\x05"
                                 "w\0",
                                 3) +
                             std::string("A\0\0\x01\0\0", 6);
    const std::string data = vdfMap("common") + colour + wide + vdfString("name", "After") + kVdfMapEnd + kVdfMapEnd;
    const AppInfoSummaries apps = parseAppInfo(AppInfoBuilder().record(5, data).bytes());
    ASSERT_TRUE(apps.contains(5));
    EXPECT_EQ(apps.at(5).name, "After");
}

TEST(AppInfoReader, InvalidUtf8BecomesReplacementCharacters) {
    // 0xFF can never occur in UTF-8, and 0xC3 needs a continuation byte but is followed by a
    // space. Each becomes one U+FFFD, written EF BF BD, and the space is kept.
    const std::string data = vdfMap("common") + vdfString("name", "Bad \xFF\xC3 name") + kVdfMapEnd + kVdfMapEnd;
    const AppInfoSummaries apps = parseAppInfo(AppInfoBuilder().record(5, data).bytes());
    EXPECT_EQ(apps.at(5).name, "Bad \xEF\xBF\xBD\xEF\xBF\xBD name");
}

TEST(AppInfoReader, DepthLimitEndsTheRecord) {
    std::string deep = vdfMap("common") + vdfString("name", "Deep");
    // Twenty more levels go past what the reader follows. The name read before them stays, while
    // the type written after them is lost and keeps its default.
    for (int i = 0; i < 20; ++i) deep += vdfMap("n");
    const AppInfoSummaries apps = parseAppInfo(AppInfoBuilder().record(5, deep + vdfString("type", "x")).bytes());
    EXPECT_EQ(apps.at(5).name, "Deep");
    EXPECT_EQ(apps.at(5).type, "Game");
}

TEST(AppInfoReader, LanguagesAreCappedAtFourteen) {
    std::string languages = vdfMap("common") + vdfString("name", "L") + vdfMap("supported_languages");
    // Twenty keys go in and fourteen languages come out. Each key holds an empty map, so its
    // presence alone is enough. Although latam stands between english and spanish, the second
    // entry is Spanish and the third Ukrainian, so those two keys take up one place there.
    for (const char* key : {"english", "latam", "spanish", "ukrainian", "a", "b", "c", "d", "e", "f",
                            "g",       "h",     "i",       "j",         "k", "l", "m", "n", "o", "p"}) {
        languages += vdfMap(key) + kVdfMapEnd;
    }
    const AppInfoSummaries apps = parseAppInfo(AppInfoBuilder().record(5, languages + kVdfMapEnd + kVdfMapEnd).bytes());
    const auto& got = apps.at(5).languages;
    ASSERT_EQ(got.size(), 14u);
    EXPECT_EQ(got[0], "English");
    EXPECT_EQ(got[1], "Spanish");
    EXPECT_EQ(got[2], "Ukrainian");
}

}  // namespace
}  // namespace tolvane::steam
