/*
 * Covers the small functions that word the web games pages, then the choice lists and the
 * controller chip the models build on top of them. The text functions take plain values and are
 * tested without a model or a window. The choice lists are read as static functions, and their
 * order counts, since a page shows them as given.
 */
#include "app/webgames/WebGamesPageTexts.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "app/webgames/WebGameBrowserController.h"
#include "app/webgames/WebGameHubModel.h"
#include "app/webgames/WebGamesWorkspaceModel.h"

namespace tolvane::app::webgames {
namespace {

// The "all" genre has a heading of its own; the two others tried here are the genre's shown text
// followed by "Web Games".
TEST(WebGamesPageTexts, GridHeadingNamesTheGenre) {
    EXPECT_EQ(gridHeading(WebGameGenre::all), QStringLiteral("Instant Play & Open-Source Web Ports"));
    EXPECT_EQ(gridHeading(WebGameGenre::portals), QStringLiteral("Portals Web Games"));
    EXPECT_EQ(gridHeading(WebGameGenre::rpg), QStringLiteral("RPG Web Games"));
}

TEST(WebGamesPageTexts, StatusCapsuleByKindAndFiles) {
    struct Case {
        bool isPortal;
        bool requiresOwnFiles;
        std::string_view text;
        bool warns;
    };
    // The four rows are the full truth table. Being a portal decides the text before the files are
    // considered, while the warning follows requiresOwnFiles alone, so a portal that needs files
    // reads "Web Hub" and still warns.
    for (const Case& c : {Case{true, false, "Web Hub", false}, Case{true, true, "Web Hub", true},
                          Case{false, true, "Bring Game Files", true}, Case{false, false, "Ready to Start", false}}) {
        const StatusCapsule capsule = statusCapsule(c.isPortal, c.requiresOwnFiles);
        EXPECT_EQ(capsule.text, c.text) << c.isPortal << c.requiresOwnFiles;
        EXPECT_EQ(capsule.warns, c.warns) << c.isPortal << c.requiresOwnFiles;
    }
}

TEST(WebGamesPageTexts, PercentRoundsHalvesAwayFromZero) {
    // The factor is multiplied by 100 and rounded to a whole number. 0.875 is exact in binary, so
    // 87.5 is a true half and goes up to 88%; 1.049 gives 104.9 and so 105%, where cutting off
    // would give 104%; 0.004 falls to 0%.
    const std::vector<std::pair<double, QString>> cases = {
        {1.05, "105%"}, {0.875, "88%"}, {1.049, "105%"}, {1.0, "100%"}, {0.7, "70%"}, {1.5, "150%"}, {0.004, "0%"}};
    for (const auto& [factor, text] : cases) EXPECT_EQ(percentText(factor), text) << factor;
}

TEST(WebGamesPageTexts, PlaceholderAndHelpNameTheCataloguesHosts) {
    EXPECT_EQ(addressPlaceholder(),
              QStringLiteral("Enter any game URL (e.g. slowroads.io, play2048.co) or filter games\u2026"));
    EXPECT_EQ(guideHelp(QStringLiteral("lumoria.guide")), QStringLiteral("Open lumoria.guide ad-free inside Tolvane"));
}

TEST(WebGamesPageTexts, ContentIsMoreThanWhiteSpace) {
    EXPECT_FALSE(hasContent(QString()));
    // Line breaks and tabs count as white space too, so a pasted blank line is no content.
    EXPECT_FALSE(hasContent(QStringLiteral("  \n\t \r\n")));
    EXPECT_TRUE(hasContent(QStringLiteral("  a ")));
}

TEST(WebGamesPageTexts, EverySymbolIsNamed) {
    // The loop demands a symbol for each genre, so a genre added to the array without one fails
    // here; the lines after it pin a few by name.
    for (const WebGameGenre genre : kAllWebGameGenres) EXPECT_FALSE(genreSymbol(genre).empty());
    EXPECT_EQ(genreSymbol(WebGameGenre::all), "square.grid.2x2");
    EXPECT_EQ(genreSymbol(WebGameGenre::puzzles), "puzzlepiece.fill");
    EXPECT_EQ(presetSymbol(WebGraphicsPreset::crtArcade), "tv");
    EXPECT_EQ(presetSymbol(WebGraphicsPreset::nightComfort), "moon.fill");
}

TEST(WebGamesPageTexts, PickersListTheirChoicesInOrder) {
    // A bookmark needs a real genre, so "All" is not offered, which leaves eight choices.
    EXPECT_EQ(WebGamesWorkspaceModel::bookmarkGenres(),
              QStringList({"Portals", "Shooters", "Action", "Racing", "Sandbox", "Strategy", "RPG", "Puzzles"}));
    EXPECT_EQ(WebGamesWorkspaceModel::agentProfiles(), QStringList({"Tolvane Fast WebGL", "Firefox Compatibility"}));
    EXPECT_EQ(WebGameHubModel::collections(),
              QStringList({"All Collections", "Ready to Start", "Play Together", "Bring Game Files", "Saved"}));
    EXPECT_EQ(WebGameHubModel::controlTypes(), QStringList({"Any Controls", "Keyboard & Mouse", "Gamepad"}));
    const QVariantList presets = WebGamesWorkspaceModel::presets();
    // Stops the test on a wrong count, since at(4) would be out of range in a shorter list.
    ASSERT_EQ(presets.size(), 5);
    EXPECT_EQ(presets.at(4).toMap().value("name").toString(), QStringLiteral("Night"));
    EXPECT_EQ(presets.at(4).toMap().value("symbol").toString(), QStringLiteral("moon.fill"));
    const QVariantList chips = WebGameHubModel::genreChips();
    // Nine chips against eight bookmark genres, which puts Portals at index 1 here and first in
    // the bookmark list.
    ASSERT_EQ(chips.size(), 9);
    EXPECT_EQ(chips.at(1).toMap().value("title").toString(), QStringLiteral("Portals"));
    EXPECT_EQ(chips.at(1).toMap().value("symbol").toString(), QStringLiteral("globe"));
}

TEST(WebGamesPageTexts, ControllerChipNamesTheFirstController) {
    WebGameBrowserController browser;
    EXPECT_EQ(browser.connectedControllerName(), QString());
    // With several controllers connected, the chip takes the first in the list.
    browser.showConnectedControllers({QStringLiteral("DualSense Wireless Controller"), QStringLiteral("Xbox")});
    EXPECT_EQ(browser.connectedControllerName(), QStringLiteral("DualSense Wireless Controller"));
    // One controller without a name is not the same as none: it shows the general word
    // "Controller", and only an empty list empties the chip.
    browser.showConnectedControllers({QString()});
    EXPECT_EQ(browser.connectedControllerName(), QStringLiteral("Controller"));
    browser.showConnectedControllers({});
    EXPECT_EQ(browser.connectedControllerName(), QString());
}

}  // namespace
}  // namespace tolvane::app::webgames
