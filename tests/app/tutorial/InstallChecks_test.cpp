/*
 * Checks how a handful of facts about the machine become the tiles and readiness rows of the setup
 * tour's first page. The facts are plain values, so each test describes a machine and reads the
 * resulting titles, details and verdicts. A verdict has three states: true, false, or no value
 * where nothing is claimed. Expected texts that depend on the platform pass through the same
 * platformWording as the code under test.
 */
#include "app/tutorial/InstallChecks.h"

#include <gtest/gtest.h>

#include "core/text/InstallFolder.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::tutorial {
namespace {

// The bottle is named when CrossOver is there and left blank otherwise, also for Whisky alone.
InstallFacts facts(bool installed, bool crossOver, bool whisky, std::size_t games) {
    return InstallFacts{installed, crossOver, whisky, crossOver ? "Steam" : "", games};
}

TEST(InstallChecks, TheEngineChecksRunCrossOverFirst) {
    // Both engines are present here, and CrossOver gives the label.
    EXPECT_EQ(engineShortLabel(facts(false, true, true, 0)), "CrossOver");
    EXPECT_EQ(engineShortLabel(facts(false, false, true, 0)), text::platformWording("Whisky"));
    EXPECT_EQ(engineShortLabel(facts(false, false, false, 0)), "Needed");
    EXPECT_TRUE(hasAnyEngine(facts(false, false, true, 0)));
    // An installed program and three games do not stand in for an engine.
    EXPECT_FALSE(hasAnyEngine(facts(true, false, false, 3)));
}

TEST(InstallChecks, TheProgramCountsAsInstalledOnlyInsideTheFolder) {
    EXPECT_TRUE(liesInside("/usr/local/bin/tolvane-studio", "/usr/local"));
    // A slash at the end of the folder must not change the answer.
    EXPECT_TRUE(liesInside("/usr/local/bin/tolvane-studio", "/usr/local/"));
    // The folder's text is a prefix of this path, but the match has to end at a path separator.
    EXPECT_FALSE(liesInside("/usr/localextra/bin/tolvane-studio", "/usr/local"));
    // The folder must stand at the start of the path, not somewhere within it.
    EXPECT_FALSE(liesInside("/home/me/usr/local/tolvane-studio", "/usr/local"));
    EXPECT_FALSE(liesInside("/USR/LOCAL/bin/tolvane-studio", "/usr/local")) << "compared case-sensitively";
}

TEST(InstallChecks, AFreshMachineWithoutEngineOrGames) {
    const auto tiles = flowTiles(facts(false, false, false, 0));
    EXPECT_EQ(tiles[0].title, "1. Install");
    EXPECT_EQ(tiles[0].detail, "Run install script");
    // Not being installed gives no verdict rather than a failed one, unlike the missing engine in
    // the next tile.
    EXPECT_EQ(tiles[0].ok, std::nullopt);
    EXPECT_EQ(tiles[1].detail, "Needed");
    EXPECT_EQ(tiles[1].ok, false);
    EXPECT_EQ(tiles[2].detail, "Sign in once");
    EXPECT_EQ(tiles[2].ok, std::nullopt);
    EXPECT_EQ(tiles[3].detail, "Scan ready");
    EXPECT_EQ(tiles[3].ok, false);

    const auto rows = readinessRows(facts(false, false, false, 0));
    EXPECT_EQ(rows[0].ok, std::nullopt);
    EXPECT_EQ(rows[0].detail, text::platformWording("Open the Tolvane DMG, drag Tolvane.app to Applications, and "
                                                    "open it from there so updates and settings persist cleanly."));
    EXPECT_EQ(rows[1].title, text::platformWording("Install CrossOver or Whisky"));
    EXPECT_EQ(
        rows[1].detail,
        text::platformWording(
            "Tolvane drives your own CrossOver 26.3 (recommended for D3DMetal) or Whisky bottle out-of-process."));
    EXPECT_EQ(rows[1].ok, false);
    EXPECT_EQ(rows[3].title, "Ready to scan your Steam games");
    EXPECT_EQ(rows[3].detail, "Install any Windows game inside Steam and click Rescan.");
    EXPECT_EQ(rows[3].ok, false);
}

TEST(InstallChecks, AnInstalledProgramWithCrossOverAndOneGame) {
    const auto tiles = flowTiles(facts(true, true, false, 1));
    // The folder comes from installFolder, so the expectation follows a change of that place.
    EXPECT_EQ(tiles[0].detail, "In " + std::string(text::installFolder()));
    EXPECT_EQ(tiles[0].ok, true);
    EXPECT_EQ(tiles[1].detail, "CrossOver");
    EXPECT_EQ(tiles[1].ok, true);
    EXPECT_EQ(tiles[3].detail, "1 found");
    EXPECT_EQ(tiles[3].ok, true);

    const auto rows = readinessRows(facts(true, true, false, 1));
    EXPECT_EQ(rows[0].detail, text::platformWording("Tolvane is running cleanly from /Applications."));
    EXPECT_EQ(rows[0].ok, true);
    EXPECT_EQ(rows[1].title, "CrossOver is ready");
    EXPECT_EQ(rows[1].detail, "Active bottle “Steam” detected automatically.");
    EXPECT_EQ(rows[3].title, "1 Steam title discovered") << "no plural s for one";
    EXPECT_EQ(rows[3].detail,
              "Installed games are ready to tune; downloading games are marked honestly until finished.");
}

TEST(InstallChecks, PluralsAndWhiskyAloneKeepTheGeneralDetail) {
    // Whisky alone changes the title and passes the check, but the detail stays the one shown
    // without an engine; with CrossOver it names the active bottle.
    EXPECT_EQ(readinessRows(facts(false, false, true, 0))[1].title, text::platformWording("Whisky engine detected"));
    EXPECT_EQ(
        readinessRows(facts(false, false, true, 0))[1].detail,
        text::platformWording(
            "Tolvane drives your own CrossOver 26.3 (recommended for D3DMetal) or Whisky bottle out-of-process."));
    EXPECT_EQ(readinessRows(facts(false, false, true, 0))[1].ok, true);
    EXPECT_EQ(readinessRows(facts(false, true, false, 2))[3].title, "2 Steam titles discovered");
    // 11 ends in the digit 1 and still takes the plural: the singular is for exactly one.
    EXPECT_EQ(readinessRows(facts(false, true, false, 11))[3].title, "11 Steam titles discovered");
    EXPECT_EQ(flowTiles(facts(false, true, false, 12))[3].detail, "12 found");
}

}  // namespace
}  // namespace tolvane::app::tutorial
