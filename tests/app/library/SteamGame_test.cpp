/*
 * Checks SteamGame as a value type: two games are equal, and hash alike, only when their fields
 * agree, and the install state with the byte counters decides whether a game is playable and how
 * far its download is. The tests start from sampleGame() and alter a copy of it, so a failure
 * points at the part that was altered. Tables of rows drive the two larger tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include <QTimeZone>

#include "app/library/SteamGame.h"

namespace tolvane::app {
namespace {

using steam::InstallState;

// Gives each field a value that the rows below can change or reset visibly. Every call builds a
// new object, which lets a test compare two games that share nothing but their contents.
SteamGame sampleGame() {
    SteamGame game;
    game.appID = 730;
    game.name = "Counter Arena";
    game.installDir = "counter arena";
    game.sizeBytes = 30'000'000'000ULL;
    game.installState = InstallState::Installed;
    game.installFolderURL = QUrl::fromLocalFile("/bottles/steam/common/counter arena");
    game.detectedExecutable = "arena.exe";
    game.sourceEngine = "CrossOver";
    game.bytesDownloaded = 10;
    game.bytesToDownload = 20;
    game.lastPlayedAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
    return game;
}

struct FieldChange {
    const char* field;
    // Works on the copy it is handed and has to leave it different from sampleGame(), or the row
    // fails.
    std::function<void(SteamGame&)> change;
};

// Each row changes exactly one of the eleven fields.
const std::vector<FieldChange> kOneFieldChanges = {
    {"appID", [](SteamGame& g) { g.appID = 731; }},
    {"name", [](SteamGame& g) { g.name = "Counter Arena 2"; }},
    {"installDir", [](SteamGame& g) { g.installDir = "Counter Arena"; }},
    {"sizeBytes", [](SteamGame& g) { g.sizeBytes += 1; }},
    {"installState", [](SteamGame& g) { g.installState = InstallState::UpdateRequired; }},
    {"installFolderURL absent", [](SteamGame& g) { g.installFolderURL.reset(); }},
    {"installFolderURL other", [](SteamGame& g) { g.installFolderURL = QUrl::fromLocalFile("/elsewhere"); }},
    {"detectedExecutable absent", [](SteamGame& g) { g.detectedExecutable.reset(); }},
    {"detectedExecutable empty", [](SteamGame& g) { g.detectedExecutable = QString(); }},
    {"sourceEngine", [](SteamGame& g) { g.sourceEngine = "Whisky"; }},
    {"bytesDownloaded", [](SteamGame& g) { g.bytesDownloaded = 11; }},
    {"bytesToDownload", [](SteamGame& g) { g.bytesToDownload = 21; }},
    {"lastPlayedAt absent", [](SteamGame& g) { g.lastPlayedAt.reset(); }},
    {"lastPlayedAt other", [](SteamGame& g) { g.lastPlayedAt = g.lastPlayedAt->addSecs(1); }},
};

TEST(SteamGame, EveryFieldTakesPartInEqualityAndHashing) {
    const SteamGame base = sampleGame();
    EXPECT_EQ(base, sampleGame());
    EXPECT_EQ(qHash(base), qHash(sampleGame()));
    EXPECT_EQ(std::hash<SteamGame>{}(base), qHash(base));
    for (const FieldChange& row : kOneFieldChanges) {
        SCOPED_TRACE(row.field);
        SteamGame changed = base;
        row.change(changed);
        EXPECT_NE(changed, base);
        // A hash may in general repeat for unequal values. The test asks for more here, so that a
        // field left out of qHash shows up.
        EXPECT_NE(qHash(changed), qHash(base));
    }
}

TEST(SteamGame, AbsentOptionalHashesApartFromAnEmptyPresentOne) {
    SteamGame absent = sampleGame();
    absent.detectedExecutable.reset();
    SteamGame empty = sampleGame();
    // This optional holds a value, and the value is an empty string, which is not the same as
    // holding none.
    empty.detectedExecutable = QString();
    EXPECT_NE(qHash(absent), qHash(empty));
    // The second `absent` is dropped as a duplicate while `empty` stays, so three entries leave
    // two.
    std::unordered_set<SteamGame> set{absent, empty, absent};
    EXPECT_EQ(set.size(), 2U);
}

TEST(SteamGame, IDIsTheApplicationID) { EXPECT_EQ(sampleGame().id(), 730U); }

struct StateRow {
    InstallState state;
    std::uint64_t downloaded;
    std::uint64_t total;
    bool playable;
    // No value means there is no progress to show, which differs from a progress of 0.
    std::optional<double> progress;
};

TEST(SteamGame, PlayableStatesAndDownloadProgress) {
    // Progress is given only while downloading with a known total: 1.5 of 3 billion bytes is 0.5,
    // while 7 of 0 has no value. 30 of 20 would be 1.5 and is capped at 1.0. A pending update
    // stays playable and shows no progress despite its 5 of 10.
    const std::vector<StateRow> rows = {
        {InstallState::Installed, 0, 0, true, std::nullopt},
        {InstallState::UpdateRequired, 5, 10, true, std::nullopt},
        {InstallState::Downloading, 1'500'000'000, 3'000'000'000, false, 0.5},
        {InstallState::Downloading, 7, 0, false, std::nullopt},
        {InstallState::Downloading, 30, 20, false, 1.0},
        {InstallState::Unknown, 1, 2, false, std::nullopt},
    };
    for (const StateRow& row : rows) {
        SCOPED_TRACE(std::string(steam::rawValue(row.state)));
        SteamGame game = sampleGame();
        game.installState = row.state;
        game.bytesDownloaded = row.downloaded;
        game.bytesToDownload = row.total;
        EXPECT_EQ(game.isPlayable(), row.playable);
        EXPECT_EQ(game.downloadProgress(), row.progress);
    }
}

}  // namespace
}  // namespace tolvane::app
