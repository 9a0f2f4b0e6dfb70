/*
 * Writes state files into temporary folders and loads them again, checking both the exact text on
 * disk and the values that come back. Damage is handled in two ways. A file that cannot be read as
 * a list at all is moved aside under an ".unreadable-" name, while a list with some bad entries
 * stays in place, gives its good entries and is copied aside. Loading can therefore change the
 * folder, which is why many tests look at the file names after a load as well as at the result.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/files/StateFiles.h"
#include "app/import/ImportedGamesFile.h"
#include "app/launch/RunHistoryFile.h"
#include "app/library/GameOverridesFile.h"
#include "app/performance/BenchmarkHistoryFile.h"
#include "core/json/JsonReader.h"
#include "core/kit/LocalGameMetadata.h"
#include "core/model/DateForm.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::statefiles {
namespace {

namespace fs = std::filesystem;
using tolvane::testing::readFile;
using tolvane::testing::TempDir;

// Names in `folder` that start with `prefix`.
std::vector<std::string> namesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start of the name.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

// Only the score and the time vary between reports; the time is in milliseconds since 1970. The
// memory size, 16 GiB, does not fit in 32 bits, so a round trip also shows that it is not cut.
model::BenchmarkReport report(double psi, std::int64_t unixMilliseconds) {
    model::BenchmarkReport result;
    result.cpuIntegerScore = 1234.5;
    result.cpuFloatGFLOPs = 8.25;
    result.memoryGBps = 61;
    result.psi = psi;
    result.timestamp = model::Timestamp(std::chrono::milliseconds(unixMilliseconds));
    result.machineModel = "Test/Box";
    result.coreCount = 8;
    result.memoryBytes = 17179869184ULL;
    return result;
}

// A missing file is an ordinary first start, not damage: loading neither creates it nor leaves
// anything set aside.
TEST(StateFiles, MissingFilesGiveEmptyStateAndCreateNothing) {
    const TempDir folder;
    EXPECT_TRUE(loadBenchmarkHistory(folder.path() / kBenchmarkHistoryFile).empty());
    EXPECT_TRUE(loadRunHistory(folder.path() / kRunHistoryFile).empty());
    EXPECT_TRUE(loadGameOverrides(folder.path() / kGameOverridesFile).empty());
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(StateFiles, OverridesRoundTripAsTheAlternatingArray) {
    const TempDir folder;
    // The "Support" folder does not exist yet, so the write has to create it.
    const fs::path file = folder.path() / "Support" / kGameOverridesFile;
    GameOverrides overrides;
    overrides[730].resolution = "2560x1440";
    overrides[730].fillScreen = true;
    overrides[570].customLaunchArguments = "-novid -high";
    overrides[570].refreshRateHz = 120;
    overrides[570].pictureMode = catalogue::PictureQualityMode::maximumVisuals;
    writeFile(file, encodeGameOverrides(overrides));

    const json::JsonValue document = *json::try_parse_json(readFile(file));
    const json::JsonValue::Array& list = *document.as_array();
    // Two overrides make four elements, each game number followed by its object. 570 comes first
    // although 730 was added first, so the order follows the numbers.
    ASSERT_EQ(list.size(), 4U);
    EXPECT_EQ(list[0].as_u32(), 570U);
    EXPECT_NE(list[1].as_object(), nullptr);
    EXPECT_EQ(list[2].as_u32(), 730U);
    EXPECT_EQ(loadGameOverrides(file), overrides);

    writeFile(file, encodeGameOverrides({}));
    EXPECT_EQ(readFile(file), "[]");
}

TEST(StateFiles, BenchmarkHistoryKeepsTimestampsAsReferenceDateSeconds) {
    const TempDir folder;
    const fs::path file = folder.path() / kBenchmarkHistoryFile;
    // Stored seconds count from 2001-01-01, which is 978307200 in Unix time. The second report
    // therefore becomes 0, and the first becomes 1797402600.25 - 978307200 = 819095400.25, which
    // keeps its quarter second.
    const std::vector<model::BenchmarkReport> history = {report(0.7, 1'797'402'600'250), report(0.5, 978'307'200'000)};
    writeFile(file, encodeBenchmarkHistory(history));
    const std::string text = readFile(file);
    EXPECT_EQ(text.find('\n'), std::string::npos) << "compact output";
    EXPECT_NE(text.find("\"timestamp\":0"), std::string::npos) << text;  // 2001-01-01 is second 0
    EXPECT_NE(text.find("Test\\/Box"), std::string::npos) << "slashes are escaped";
    EXPECT_EQ(loadBenchmarkHistory(file), history);
}

struct BadDocument {
    const char* name;
    std::string bytes;
};

// The rows fail at different levels: broken JSON, valid JSON that is not a list, and a list whose
// text is not valid UTF-8. The damaged bytes must survive unchanged under the new name.
TEST(StateFiles, UnreadableFileIsMovedAsideAndANewOneWritten) {
    const std::vector<BadDocument> rows = {
        {"not json", "[{\"id\": "},
        {"object instead of array", "{\"730\": {}}"},
        {"invalid utf-8", std::string("[\"\xff\xfe\"]")},
    };
    for (const BadDocument& row : rows) {
        SCOPED_TRACE(row.name);
        const TempDir folder;
        const fs::path file = folder.write(kRunHistoryFile, row.bytes);
        EXPECT_TRUE(loadRunHistory(file).empty());
        EXPECT_FALSE(fs::exists(file));
        const auto aside = namesStartingWith(folder.path(), std::string(kRunHistoryFile) + ".unreadable-");
        ASSERT_EQ(aside.size(), 1U);
        EXPECT_EQ(readFile(folder.path() / aside[0]), row.bytes);

        // The move has freed the original name, so a fresh file can be written there without
        // touching the copy.
        writeFile(file, encodeRunHistory({}));
        EXPECT_EQ(readFile(file), "[]");
        EXPECT_EQ(readFile(folder.path() / aside[0]), row.bytes);
    }
}

// A file larger than any state file grows is set aside whole and told, before it is read.
TEST(StateFiles, AFileLargerThanAnyStateFileIsSetAsideAndTold) {
    const TempDir folder;
    // Brackets around spaces are a valid empty list, so size is the only reason to set this file
    // aside. With the two brackets it is two bytes over the limit.
    const std::string huge = "[" + std::string(kLargestStateFile, ' ') + "]";
    const fs::path file = folder.write(kRunHistoryFile, huge);
    (void)takeSetAside(folder.path());
    EXPECT_TRUE(loadRunHistory(file).empty());
    EXPECT_FALSE(fs::exists(file));
    const auto aside = namesStartingWith(folder.path(), std::string(kRunHistoryFile) + ".unreadable-");
    ASSERT_EQ(aside.size(), 1U);
    EXPECT_EQ(fs::file_size(folder.path() / aside[0]), huge.size());
    // The record gives the original path, the reason with the measured size, and where the file
    // went. 16777218 bytes is the limit of 16777216 plus the two brackets.
    EXPECT_EQ(takeSetAside(folder.path()),
              (std::vector<SetAsideFile>{
                  {file, "is larger than Tolvane's files can be (16777218 bytes)", folder.path() / aside[0]}}));
    // The brackets count towards the size, so two spaces fewer lands exactly on the limit, which
    // is still accepted.
    const fs::path fits = folder.write(kGameOverridesFile, "[" + std::string(kLargestStateFile - 2, ' ') + "]");
    EXPECT_TRUE(loadGameOverrides(fits).empty());
    EXPECT_TRUE(fs::exists(fits)) << "a file of the largest size is read";
}

TEST(StateFiles, TwoUnreadableFilesInOneSecondKeepBothCopies) {
    const TempDir folder;
    const fs::path file = folder.path() / kGameOverridesFile;
    // Both loads normally fall within the same second, so a name built from the time alone would
    // clash and the second copy could replace the first.
    for (const char* bytes : {"{1}", "{2}"}) {
        folder.write(kGameOverridesFile, bytes);
        EXPECT_TRUE(loadGameOverrides(file).empty());
    }
    EXPECT_EQ(namesStartingWith(folder.path(), std::string(kGameOverridesFile) + ".unreadable-").size(), 2U);
}

TEST(StateFiles, ListsKeepTheirGoodEntriesAndCopyTheFileAside) {
    const TempDir folder;
    const std::string good = encodeBenchmarkHistory({report(0.9, 100'000)});
    // Dropping the outer brackets of the encoded list leaves its one good entry, which is joined
    // by an object whose score is text and by a bare number.
    const std::string bytes = "[" + good.substr(1, good.size() - 2) + ",{\"psi\":\"high\"},7]";
    const fs::path file = folder.write(kBenchmarkHistoryFile, bytes);
    const auto history = loadBenchmarkHistory(file);
    ASSERT_EQ(history.size(), 1U);
    EXPECT_EQ(history[0], report(0.9, 100'000));
    // Unlike a wholly unreadable file, this one is copied and not moved, because its good entries
    // are still in use.
    EXPECT_EQ(readFile(file), bytes) << "the original stays in place";
    const auto aside = namesStartingWith(folder.path(), std::string(kBenchmarkHistoryFile) + ".unreadable-");
    ASSERT_EQ(aside.size(), 1U);
    EXPECT_EQ(readFile(folder.path() / aside[0]), bytes);

    // Read in pairs, only 730 survives: "570" is text and not a number, -1 is no valid game
    // number, and 440 has a number where fillScreen needs true or false. One bad pair does not
    // shift the pairs after it.
    const fs::path overridesFile = folder.write(
        kGameOverridesFile, "[730,{\"resolution\":\"1920x1080\"},\"570\",{},-1,{},440,{\"fillScreen\":3}]");
    const GameOverrides overrides = loadGameOverrides(overridesFile);
    ASSERT_EQ(overrides.size(), 1U);
    EXPECT_EQ(overrides.at(730).resolution, "1920x1080");
}

// The notes hold a character outside ASCII, so a round trip covers UTF-8 text too. The id is left
// as the type sets it, and callers that need a known one assign it.
importer::ImportedGame importedGame(const std::string& title) {
    importer::ImportedGame game;
    game.title = title;
    game.kind = importer::ImportedGameKind::macApp;
    game.sourceExtension = "appimage";
    game.targetPath = "/games/" + title + ".AppImage";
    game.workingDirectory = "/games";
    game.notes = "Native Linux program \u00B7 Linked in place";
    game.addedAt = *model::parseIso8601("2025-03-14T09:26:53Z");
    return game;
}

TEST(StateFiles, ImportedGamesAreWrittenIndentedSortedWithEscapedSlashes) {
    EXPECT_EQ(encodeImportedGames({}), "[]");
    importer::ImportedGame game = importedGame("Game");
    game.id = *model::Uuid::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // The metadata is stored as a nested object. Its architecture, extraction time and genre are
    // not set here but still appear in the text, as the key list below expects.
    game.metadata =
        kit::LocalGameMetadata{.artSourceNote = "a/b", .summary = "s", .assetsDirectoryPath = "/a"}.toJson();
    const std::string text = encodeImportedGames({game});
    EXPECT_NE(text.find("\n"), std::string::npos) << "one member per line";
    EXPECT_NE(text.find(R"("targetPath": "\/games\/Game.AppImage")"), std::string::npos) << text;
    // Members sorted in every object, the nested one included.
    const std::vector<std::string> order = {
        "addedAt",         "id",    "kind",    "metadata", "architecture",    "artSourceNote", "assetsDirectoryPath",
        "extractedAt",     "genre", "summary", "notes",    "sourceExtension", "targetPath",    "title",
        "workingDirectory"};
    // The search for each key starts where the one before was found, so a key written too early is
    // not found and fails the test. The quotes keep a key from matching inside a longer word.
    std::size_t at = 0;
    for (const std::string& key : order) {
        const std::size_t found = text.find("\"" + key + "\"", at);
        ASSERT_NE(found, std::string::npos) << key << " out of order in " << text;
        at = found;
    }
    EXPECT_EQ(text.find("null"), std::string::npos) << "absent members are left out";
}

TEST(StateFiles, ImportedGamesDecodeEntryByEntryAndTheFileIsCopiedAside) {
    const TempDir folder;
    const std::vector<importer::ImportedGame> games = {importedGame("One"), importedGame("Two")};
    const fs::path file = folder.write(kImportedGamesFile, encodeImportedGames(games));
    // A file whose entries all decode is loaded without leaving a copy aside.
    EXPECT_EQ(loadImportedGames(file), games);
    EXPECT_TRUE(namesStartingWith(folder.path(), std::string(kImportedGamesFile) + ".unreadable-").empty());

    // One entry with a kind this build does not know and one without notes: the others stay.
    std::string bytes = encodeImportedGames(games);
    // Inserting one character before the end puts the new entries just inside the closing bracket.
    // Both are otherwise well formed, so the unknown kind and the missing notes are what get them
    // dropped.
    bytes.insert(bytes.size() - 1,
                 R"(,{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","title":"X","kind":"future",)"
                 R"("sourceExtension":"","targetPath":"/x","notes":"n","addedAt":"2025-03-14T09:26:53Z"},)"
                 R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FE","title":"Y","kind":"macApp",)"
                 R"("sourceExtension":"","targetPath":"/y","addedAt":"2025-03-14T09:26:53Z"})");
    folder.write(kImportedGamesFile, bytes);
    EXPECT_EQ(loadImportedGames(file), games);
    const auto aside = namesStartingWith(folder.path(), std::string(kImportedGamesFile) + ".unreadable-");
    ASSERT_EQ(aside.size(), 1U);
    EXPECT_EQ(readFile(folder.path() / aside[0]), bytes) << "the whole file is kept for the entries dropped";
}

TEST(StateFiles, WriteKeepsTheFilesPermissionBits) {
    const TempDir folder;
    const fs::path file = folder.write(kGameOverridesFile, "[]");
    // Only the owner may read or write the file. A replacement made with default permissions would
    // usually open it to other users, so the bits have to be carried over.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    GameOverrides overrides;
    overrides[10].qualityTier = "high";
    writeFile(file, encodeGameOverrides(overrides));
    // The mask leaves out the file type and compares just the permission bits.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(loadGameOverrides(file), overrides);
}

}  // namespace
}  // namespace tolvane::app::statefiles
