/*
 * Tests the map of facts that the game detail modal publishes for the game it shows. A test fills
 * the fixture's plain containers, calls start() to hand the games to the library and build the
 * modal, then calls show() with an app id and a title and reads the map, mostly through fact().
 * Two of the tests then change the running game, the library or the saved games and read again
 * without another show(), so they also check that an open modal follows its sources.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "app/engine/AppModel.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/library/SteamAccountData.h"
#include "app/library/SteamLibrary.h"
#include "app/librarypage/SteamGameDetail.h"
#include "tests/app/library/SteamGames.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

using testing::steamGame;

constexpr std::uint32_t kGameID = 1091500;
// A catalogue title that anti-cheat blocks.
constexpr std::uint32_t kBlockedID = 1085660;

// The detail modal over its own library, activity log, Steam account data and play time, with the play minutes and
// the saved games the test gives; a change of the saved games runs the watches the modal asked for.
class SteamGameDetailTest : public ::testing::Test {
protected:
    // Reads games once, so a test fills that list first; a later change of the library goes
    // through library.setGames(). The other containers are asked through the queries and may
    // change afterwards.
    void start() {
        library.setGames(games);
        detail = std::make_unique<SteamGameDetail>(SteamGameDetail::Inputs{.library = library,
                                                                           .appModel = appModel,
                                                                           .account = account,
                                                                           .playtime = playtime,
                                                                           .queries = queries(),
                                                                           .revealGameFolder = {}},
                                                   [](std::uint32_t appID) -> std::optional<std::string> {
                                                       // One title alone has an offline note, so a note in
                                                       // the facts proves that the modal asked with the app
                                                       // id it shows.
                                                       if (appID == kGameID) return "Needs a first online sign-in.";
                                                       return std::nullopt;
                                                   });
    }

    // The lambdas capture the fixture and look into its containers at each call, so a value set
    // after start() still counts.
    GameQueries queries() {
        GameQueries given;
        given.playtimeMinutes = [this](std::uint32_t appID) -> std::int64_t {
            const auto found = minutes.find(appID);
            // A game without a record has 0 minutes, which the modal shows as an empty play time
            // text.
            return found == minutes.end() ? 0 : found->second;
        };
        given.isGameSaved = [this](std::uint32_t appID) { return saved.contains(appID); };
        given.watchSavedGameKeys = [this](QObject* receiver, std::function<void()> slot) {
            // The receiver is held in a QPointer, which turns null when the object is destroyed;
            // save() then skips its slot instead of calling into a dead object.
            savedWatches.emplace_back(receiver, std::move(slot));
        };
        return given;
    }

    // The id goes into the set before the slots run, because a slot that asks isGameSaved again
    // must already get the new answer.
    void save(std::uint32_t appID) {
        saved.insert(appID);
        for (const auto& [receiver, slot] : savedWatches) {
            if (receiver != nullptr) slot();
        }
    }

    // A missing key also gives an empty string, so a comparison with QString() holds both for an
    // absent fact and for an empty one.
    QString fact(const char* name) const { return detail->facts().value(QLatin1String(name)).toString(); }

    ::tolvane::testing::TempDir folder;
    std::vector<SteamGame> games;
    std::map<std::uint32_t, std::int64_t> minutes;
    std::set<std::uint32_t> saved;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> savedWatches;
    SteamLibrary library;
    AppModel appModel{library, EngineServices{}};
    SteamAccountData account;
    launch::PlaytimeTracker playtime{folder.path() / "playtime.json"};
    // Declared last and therefore destroyed first, while the models and containers it was built
    // over still exist.
    std::unique_ptr<SteamGameDetail> detail;
};

TEST_F(SteamGameDetailTest, TheFirstButtonFollowsTheBottlesCopyAndTheRunningGame) {
    games = {steamGame(kGameID, "Cyberpunk 2077"), steamGame(kBlockedID, "Destiny 2")};
    start();
    EXPECT_FALSE(detail->shown());
    detail->show(kGameID, QStringLiteral("Cyberpunk 2077"));
    ASSERT_TRUE(detail->shown());
    EXPECT_EQ(fact("primaryAction"), QStringLiteral("play"));

    // Running by its name alone.
    appModel.setRunningName(QStringLiteral("Cyberpunk 2077"));
    EXPECT_EQ(fact("primaryAction"), QStringLiteral("stop"));
    // Differs from the title in its case alone: the match by name is exact, and the button falls
    // back to play.
    appModel.setRunningName(QStringLiteral("cyberpunk 2077"));
    EXPECT_EQ(fact("primaryAction"), QStringLiteral("play"));

    // Running by its app id while the running name is another program's: the library's one test says running.
    appModel.setRunning(steamGame(kGameID, "Cyberpunk 2077"));
    // Set after setRunning(), so that the name no longer matches the title and only the app id can
    // give the stop button.
    appModel.setRunningName(QStringLiteral("Launcher.exe"));
    EXPECT_EQ(fact("primaryAction"), QStringLiteral("stop"));
    appModel.setRunning(std::nullopt);

    // Anti-cheat blocks both Play and Install, installed or not.
    detail->show(kBlockedID, QStringLiteral("Destiny 2"));
    EXPECT_EQ(fact("primaryAction"), QString());
    // This takes the blocked title out of the library while the modal still shows it, and leaves
    // the other game there half downloaded. The first must still offer no button, the second
    // offers install since its copy is not complete.
    library.setGames({steamGame(kGameID, "Cyberpunk 2077", steam::InstallState::Downloading)});
    EXPECT_EQ(fact("primaryAction"), QString());
    detail->show(kGameID, QStringLiteral("Cyberpunk 2077"));
    EXPECT_EQ(fact("primaryAction"), QStringLiteral("install"));
}

TEST_F(SteamGameDetailTest, ACatalogueOnlyTitleShowsItsRowsNotesAndSavedState) {
    // With games left empty the library holds nothing, so the facts come from the app id, the
    // title and the catalogue.
    start();
    detail->show(kGameID, QStringLiteral("Cyberpunk 2077"));
    EXPECT_EQ(fact("primaryAction"), QStringLiteral("install"));
    EXPECT_EQ(fact("playtimeText"), QString());
    EXPECT_EQ(fact("metacriticText"), QString());
    EXPECT_FALSE(detail->facts().value(QStringLiteral("review")).isValid());
    EXPECT_FALSE(detail->facts().value(QStringLiteral("showsFolder")).toBool());
    QStringList labels;
    for (const QVariant& row : detail->facts().value(QStringLiteral("facts")).toList()) {
        labels.append(row.toMap().value(QStringLiteral("label")).toString());
    }
    // Compares the whole list, so an added, missing or reordered row fails here.
    EXPECT_EQ(labels, (QStringList{"Genres", "Platforms", "Engine & API", "Recommended RAM", "Steam App ID"}));
    EXPECT_FALSE(fact("compatibilityNote").isEmpty());
    EXPECT_EQ(fact("offlineNote"), QStringLiteral("Needs a first online sign-in."));
    EXPECT_FALSE(detail->facts().value(QStringLiteral("saved")).toBool());
    // No show() follows: the saved fact can change only through the watch that the modal
    // registered.
    save(kGameID);
    EXPECT_TRUE(detail->facts().value(QStringLiteral("saved")).toBool());
    detail->clear();
    EXPECT_FALSE(detail->shown());
    EXPECT_TRUE(detail->facts().isEmpty());
}

TEST_F(SteamGameDetailTest, PlayTimeAndAchievementsComeFromTheirRecords) {
    games = {steamGame(kGameID, "Cyberpunk 2077")};
    minutes[kGameID] = 125;
    // The counts 2 and 3 agree with the items added below, where index 1 is the one left locked
    // and 0 and 2 are unlocked.
    steam::SteamAchievementProgress progress{kGameID, std::nullopt, 2, 3, {}, true};
    for (int index = 0; index < 3; ++index) {
        progress.items.push_back(
            {"A" + std::to_string(index), "Title " + std::to_string(index), "", index != 1, std::nullopt});
    }
    account.setSteamAchievements({{kGameID, progress}});
    start();
    detail->show(kGameID, QStringLiteral("Cyberpunk 2077"));
    // 125 minutes / 60 = 2.08 hours, shown with one decimal as 2.1.
    EXPECT_EQ(fact("playtimeText"), QStringLiteral("2.1 hrs played"));
    const QVariantMap achievements = detail->facts().value(QStringLiteral("achievements")).toMap();
    EXPECT_EQ(achievements.value(QStringLiteral("countText")).toString(), QStringLiteral("2 / 3 unlocked"));
    // 2 / 3 = 66.7 percent, rounded to the nearest whole number and not cut to 66.
    EXPECT_EQ(achievements.value(QStringLiteral("percentText")).toString(), QStringLiteral("67%"));
    EXPECT_EQ(achievements.value(QStringLiteral("percentTint")).toString(), QStringLiteral("green"));
    EXPECT_EQ(achievements.value(QStringLiteral("pills")).toList().size(), 2);
}

}  // namespace
}  // namespace tolvane::app
