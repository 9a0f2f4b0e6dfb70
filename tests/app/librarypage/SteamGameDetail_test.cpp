#include <gtest/gtest.h>

#include "app/librarypage/SteamGameDetail.h"
#include "tests/app/library/LibraryFixture.h"

namespace tolvane::app {
namespace {

using testing::steamGame;

constexpr std::uint32_t kGameID = 1091500;
// A catalogue title that anti-cheat blocks.
constexpr std::uint32_t kBlockedID = 1085660;

class SteamGameDetailTest : public testing::LibraryFixture {
protected:
    void start() {
        store = std::make_unique<TolvaneStore>(sources());
        rescan(*store);
        detail = std::make_unique<SteamGameDetail>(store->steamGameDetailInputs(),
                                                   [](std::uint32_t appID) -> std::optional<std::string> {
                                                       if (appID == kGameID) return "Needs a first online sign-in.";
                                                       return std::nullopt;
                                                   });
    }

    QString fact(const char* name) const { return detail->facts().value(QLatin1String(name)).toString(); }

    std::unique_ptr<TolvaneStore> store;
    std::unique_ptr<SteamGameDetail> detail;
};

TEST_F(SteamGameDetailTest, TheFirstButtonFollowsTheBottlesCopyAndTheRunningGame) {
    scan.games = {steamGame(kGameID, "Cyberpunk 2077"), steamGame(kBlockedID, "Destiny 2")};
    start();
    EXPECT_FALSE(detail->shown());
    detail->show(kGameID, QStringLiteral("Cyberpunk 2077"));
    ASSERT_TRUE(detail->shown());
    EXPECT_EQ(fact("primaryAction"), QStringLiteral("play"));

    // Running by its name alone.
    store->appModel()->setRunningName(QStringLiteral("Cyberpunk 2077"));
    EXPECT_EQ(fact("primaryAction"), QStringLiteral("stop"));
    store->appModel()->setRunningName(QStringLiteral("cyberpunk 2077"));
    EXPECT_EQ(fact("primaryAction"), QStringLiteral("play"));

    // Running by its app id while the running name is another program's: the library's one test says running.
    store->appModel()->setRunning(steamGame(kGameID, "Cyberpunk 2077"));
    store->appModel()->setRunningName(QStringLiteral("Launcher.exe"));
    EXPECT_EQ(fact("primaryAction"), QStringLiteral("stop"));
    store->appModel()->setRunning(std::nullopt);

    // Anti-cheat blocks both Play and Install, installed or not.
    detail->show(kBlockedID, QStringLiteral("Destiny 2"));
    EXPECT_EQ(fact("primaryAction"), QString());
    scan.games = {steamGame(kGameID, "Cyberpunk 2077", steam::InstallState::Downloading)};
    rescan(*store);
    EXPECT_EQ(fact("primaryAction"), QString());
    detail->show(kGameID, QStringLiteral("Cyberpunk 2077"));
    EXPECT_EQ(fact("primaryAction"), QStringLiteral("install"));
}

TEST_F(SteamGameDetailTest, ACatalogueOnlyTitleShowsItsRowsNotesAndSavedState) {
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
    EXPECT_EQ(labels, (QStringList{"Genres", "Platforms", "Engine & API", "Recommended RAM", "Steam App ID"}));
    EXPECT_FALSE(fact("compatibilityNote").isEmpty());
    EXPECT_EQ(fact("offlineNote"), QStringLiteral("Needs a first online sign-in."));
    EXPECT_FALSE(detail->facts().value(QStringLiteral("saved")).toBool());
    store->toggleSavedKey(QStringLiteral("steam:1091500"));
    EXPECT_TRUE(detail->facts().value(QStringLiteral("saved")).toBool());
    detail->clear();
    EXPECT_FALSE(detail->shown());
    EXPECT_TRUE(detail->facts().isEmpty());
}

TEST_F(SteamGameDetailTest, PlayTimeAndAchievementsComeFromTheStore) {
    scan.games = {steamGame(kGameID, "Cyberpunk 2077")};
    scan.playtimeRecords[kGameID] = steam::SteamPlaytimeRecord{kGameID, 125, 30, std::nullopt};
    steam::SteamAchievementProgress progress{kGameID, std::nullopt, 2, 3, {}, true};
    for (int index = 0; index < 3; ++index) {
        progress.items.push_back(
            {"A" + std::to_string(index), "Title " + std::to_string(index), "", index != 1, std::nullopt});
    }
    scan.achievements[kGameID] = progress;
    start();
    detail->show(kGameID, QStringLiteral("Cyberpunk 2077"));
    EXPECT_EQ(fact("playtimeText"), QStringLiteral("2.1 hrs played"));
    const QVariantMap achievements = detail->facts().value(QStringLiteral("achievements")).toMap();
    EXPECT_EQ(achievements.value(QStringLiteral("countText")).toString(), QStringLiteral("2 / 3 unlocked"));
    EXPECT_EQ(achievements.value(QStringLiteral("percentText")).toString(), QStringLiteral("67%"));
    EXPECT_EQ(achievements.value(QStringLiteral("percentTint")).toString(), QStringLiteral("green"));
    EXPECT_EQ(achievements.value(QStringLiteral("pills")).toList().size(), 2);
}

}  // namespace
}  // namespace tolvane::app
