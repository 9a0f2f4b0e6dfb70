/*
 * Fixes the exact text of the lines that the live verification prints, since a reader of the
 * output can only go by their wording. Each line is built from plain values, so the tests need
 * neither a bottle nor a running game.
 */
#include <gtest/gtest.h>

#include "app/shell/startup/LiveVerifyLines.h"

namespace tolvane::app::startup {
namespace {

// Without an executable the field stays empty, which the starting line shows as "auto".
SteamGame gameOf(std::uint32_t appID, const char* name, std::optional<QString> executable = std::nullopt) {
    SteamGame game;
    game.appID = appID;
    game.name = QString::fromUtf8(name);
    game.detectedExecutable = std::move(executable);
    return game;
}

TEST(LiveVerifyLines, BottleLine) {
    // Account, graphics and HUD are left unset here: they print as "none" and "false", just like
    // switches that were read as off.
    BottleLineFacts unreadable;
    unreadable.bottleName = "Steam";
    EXPECT_EQ(bottleLine(unreadable),
              "LIVE_VERIFY_BOTTLE: Steam games=0 steamAccount=none metalFX=false metal4=false msync=false "
              "hudVisible=false hudLog=false");

    BottleLineFacts full;
    full.bottleName = "Games Bottle";
    full.gameCount = 12;
    full.steamAccount = "ada";
    // Only some flags are raised, so a flag printed in the wrong place would show.
    full.graphics = patchers::GraphicsState{};
    full.graphics->metalFXEnabled = true;
    full.graphics->msyncEnabled = true;
    full.hud = patchers::HUDState{};
    full.hud->loggingEnabled = true;
    EXPECT_EQ(bottleLine(full),
              "LIVE_VERIFY_BOTTLE: Games Bottle games=12 steamAccount=ada metalFX=true metal4=false msync=true "
              "hudVisible=false hudLog=true");
}

TEST(LiveVerifyLines, NotFoundListsTheIdsInOrder) {
    EXPECT_EQ(notFoundLine(730, {}), "LIVE_VERIFY_ERROR: appID 730 not found among []");
    // Ids keep the order of the games and aren't merged, so 620 appears twice. The largest 32-bit
    // id must print unsigned, not as -1.
    EXPECT_EQ(notFoundLine(4294967295u, {gameOf(620, "Portal 2"), gameOf(70, "Half-Life"), gameOf(620, "again")}),
              "LIVE_VERIFY_ERROR: appID 4294967295 not found among [620, 70, 620]");
}

TEST(LiveVerifyLines, StartingTickAndResult) {
    EXPECT_EQ(startingLine(gameOf(620, "Portal 2")), "LIVE_VERIFY_STARTING: Portal 2 (620) exe=auto");
    EXPECT_EQ(startingLine(gameOf(1245620, "Élden Ring", QStringLiteral("game/eldenring.exe"))),
              "LIVE_VERIFY_STARTING: Élden Ring (1245620) exe=game/eldenring.exe");
    EXPECT_EQ(tickLine(0, false, "Booting Steam", 0),
              "LIVE_VERIFY_TICK[0]: running=false phase=Booting Steam wineWindows=0");
    // An empty phase keeps its key, leaving "phase=" followed directly by the separating space.
    EXPECT_EQ(tickLine(23, true, "", 3), "LIVE_VERIFY_TICK[23]: running=true phase= wineWindows=3");
    EXPECT_EQ(resultLine(true, false), "LIVE_VERIFY_RESULT: launched=true stoppedCleanly=false");
    EXPECT_EQ(resultLine(false, true), "LIVE_VERIFY_RESULT: launched=false stoppedCleanly=true");
}

}  // namespace
}  // namespace tolvane::app::startup
