// Every kind of Steam text file, written by python3-vdf, read by our readers and compared with what
// python3-vdf put in.
#include <gtest/gtest.h>

#include "core/json/JsonReader.h"
#include "core/steam/LibraryFolders.h"
#include "core/steam/LocalConfig.h"
#include "core/steam/SteamAccount.h"
#include "core/steam/SteamManifest.h"
#include "tests/core/steam/SteamFixtures.h"

namespace tolvane::steam {
namespace {

using json::JsonValue;
using testing::readFile;

constexpr std::string_view kBottle = "/home/u/.cxoffice/Steam";

// The tests share one generated directory and one parsed answer file through static members, so
// they must only read them; a test that changed either would affect the tests that run after it.
class TextVdfFixtures : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The order matters: the directory must exist
    // before its path goes into the command, and expected.json is read from that directory after
    // the command has run.
    static void SetUpTestSuite() {
        dir_ = new testing::TempDir();
        testing::runSteamFixtures("text '" + dir_->path().string() + "'");
        expected_ = new JsonValue(testing::readJsonFile(dir_->path() / "expected.json"));
    }
    static void TearDownTestSuite() {
        delete expected_;
        delete dir_;
    }
    static std::string text(std::string_view name) { return readFile(dir_->path() / name); }
    // The name must be a key of expected.json, because the pointer from get is dereferenced
    // without a check. The reference points into expected_ and is valid until TearDownTestSuite.
    static const JsonValue& expected(std::string_view name) { return *expected_->get(name); }

    static testing::TempDir* dir_;
    static JsonValue* expected_;
};

testing::TempDir* TextVdfFixtures::dir_ = nullptr;
JsonValue* TextVdfFixtures::expected_ = nullptr;

TEST_F(TextVdfFixtures, LoginUsersWithCrlfAndByteOrderMark) {
    JsonValue accounts = JsonValue::array();
    for (const SteamAccount& account : parseLoginUsers(text("loginusers.vdf"))) accounts.push(toJson(account));
    // Comparing the serialized text makes the order of the accounts count as well as their fields.
    EXPECT_EQ(accounts.to_json_string(), expected("loginusers.vdf").to_json_string());
    ASSERT_TRUE(activeAccount(text("loginusers.vdf")));
    EXPECT_EQ(activeAccount(text("loginusers.vdf"))->steamID64, "76561198000000002");
}

TEST_F(TextVdfFixtures, LibraryFoldersInBothLayoutsAndBothLineConventions) {
    for (const std::string_view name : {"libraryfolders.vdf", "libraryfolders_old.vdf"}) {
        // The expected list is looked up by file name alone, so both line conventions have to give
        // the same folders in the same order.
        for (const LineBreaks breaks : {LineBreaks::LineFeed, LineBreaks::EveryLineEnd}) {
            JsonValue folders = JsonValue::array();
            for (const std::string& folder : parseLibrarySteamappsDirs(text(name), kBottle, breaks)) {
                folders.push(folder);
            }
            EXPECT_EQ(folders.to_json_string(), expected(name).to_json_string()) << name;
        }
    }
}

TEST_F(TextVdfFixtures, AppManifests) {
    for (const std::string_view name : {"appmanifest_1174180.acf", "appmanifest_292030.acf", "appmanifest_10.acf",
                                        "appmanifest_20.acf", "appmanifest_bad.acf", "appmanifest_noname.acf"}) {
        const std::optional<SteamManifest> manifest = parseSteamManifest(text(name));
        // A manifest the parser turns down becomes a default JsonValue, so a refusal is compared
        // with the expected file just like a successful parse.
        const JsonValue got = manifest ? toJson(*manifest) : JsonValue();
        EXPECT_EQ(got.to_json_string(), expected(name).to_json_string()) << name;
    }
}

TEST_F(TextVdfFixtures, LocalConfigCloudPlaytimeAndLevel) {
    const std::string config = text("localconfig.vdf");
    const JsonValue& want = expected("localconfig.vdf");
    for (const json::JsonMember& member : *want.get("cloud")->as_object()) {
        const std::optional<bool> enabled = cloudSyncEnabled(config, std::stoul(member.key));
        // Folds the three outcomes into one number: 1 for enabled, 0 for disabled and -1 for no
        // answer. This keeps a missing setting distinct from one that is switched off.
        const int answer = enabled ? (*enabled ? 1 : 0) : -1;
        EXPECT_EQ(answer, *member.value.as_i64()) << member.key;
    }
    const auto records = parsePlaytimeRecords(config);
    const auto& playtime = *want.get("playtime")->as_object();
    // The loop below walks only the expected entries, so a surplus record would go unnoticed
    // without this size check. A missing one makes at throw.
    ASSERT_EQ(records.size(), playtime.size());
    for (const json::JsonMember& member : playtime) {
        const SteamPlaytimeRecord& record = records.at(static_cast<std::uint32_t>(std::stoul(member.key)));
        // Each expected entry is an array read by position: total minutes, minutes in two weeks,
        // then the time last played.
        const auto& fields = *member.value.as_array();
        EXPECT_EQ(record.playtimeMinutes, *fields[0].as_i64()) << member.key;
        EXPECT_EQ(record.playtime2WeeksMinutes, *fields[1].as_i64()) << member.key;
        EXPECT_EQ(record.lastPlayedUnixSeconds, *fields[2].as_number()) << member.key;
    }
    EXPECT_EQ(parsePlayerLevel(config), want.get("playerLevel")->as_i64());
}

}  // namespace
}  // namespace tolvane::steam
