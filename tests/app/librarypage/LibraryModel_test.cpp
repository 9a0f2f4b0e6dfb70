/*
 * Checks what the library page's model lists, counts and labels for a given scan, search text,
 * filter and set of verdicts. The fixture fills the rig's `scan`; a test publishes it with
 * rescan(), builds a model with makeModel() and reads the model's lists by role name. Editing
 * `scan` alone changes nothing until the next rescan(), while setSearchQuery() and
 * setGameOverride() tell a living model at once. Several tests use one model for many steps, so
 * the filter and the search carry over from one step to the next.
 */
#include "app/librarypage/LibraryModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>

#include "app/library/LibraryRules.h"
#include "core/catalogue/GameCatalog.h"
#include "tests/app/librarypage/LibraryRig.h"

namespace tolvane::app {
namespace {

using steam::InstallState;
using testing::listedAppIDs;
using testing::listedTexts;
using testing::steamGame;

// Five Steam games in different states, one Windows program and two games from other stores. The
// tests address the Steam games by their position: 0 is 570, 1 is 730, 2 is 1091500, 3 is 1174180
// and 4 is 413150.
class LibraryModelTest : public testing::LibraryRig {
protected:
    // Only prepares the data; the lists reach the models through rescan(). It assigns or
    // overwrites everything it sets, so a test can call it again to restore the data.
    void SetUp() override {
        std::vector<SteamGame> games = {
            steamGame(570, "Dota 2"), steamGame(730, "Counter-Strike 2", InstallState::UpdateRequired),
            steamGame(1091500, "Cyberpunk 2077", InstallState::Downloading),
            steamGame(1174180, "Red Dead Redemption 2"), steamGame(413150, "Stardew Valley", InstallState::Unknown)};
        // steamGame() gives every game the same engine and a folder taken from its name. These two
        // values break that pattern, so a search for "whisky" or "rdr2" can match only by engine
        // or by folder.
        games[4].sourceEngine = QStringLiteral("Whisky");
        games[3].installDir = QStringLiteral("RDR2");
        scan.games = games;
        WindowsProgram program;
        program.id = program.path = QStringLiteral("/bottles/Steam/drive_c/Games/Lantern/Lantern.exe");
        program.name = QStringLiteral("Lantern");
        program.folder = QStringLiteral("Lantern");
        program.engineLabel = QStringLiteral("CrossOver");
        scan.programs = {program};
        stores::ExternalStoreGame gog;
        gog.id = "gog-1";
        gog.store = stores::ExternalStoreKind::gog;
        gog.title = "Disco Elysium";
        gog.installPath = "/games/Disco Elysium";
        stores::ExternalStoreGame epic;
        epic.id = "epic-1";
        epic.store = stores::ExternalStoreKind::epic;
        epic.title = "Alan Wake 2";
        epic.installPath = "/games/AlanWake2";
        epic.bottleName = "Epic";
        scan.externalGames = {gog, epic};
        makeTunable(1091500);
        makeTunable(1174180);
        // The two games that are not named here have no verdict at all, and the Offline filter
        // leaves them out just as it does the online-only one.
        verdicts = {{570, offline::OfflineVerdict::WorksOffline},
                    {1174180, offline::OfflineVerdict::NeedsFirstSignIn},
                    {730, offline::OfflineVerdict::OnlineOnly}};
    }
};

struct SearchRow {
    const char* name;
    LibraryFilter filter;
    const char* query;
    // Compared as a whole list, so the order counts as well as the members.
    std::vector<std::uint32_t> expected;
};

// The Steam list: the filter's gate, then the search over name, decimal app id, engine and install folder, in
// the library's order.
TEST_F(LibraryModelTest, SteamGamesPassTheFilterThenTheSearch) {
    // "57" finds 570 because the digits are matched as text, and no other id here contains them.
    // "2crossover" guards the border between fields: "Dota 2" ends in 2 and its engine begins with
    // "crossover", so joining the two without a break would list it. Under "installed", 730 stays
    // in with its pending update, while 413150 is left out because its state is unknown.
    const std::vector<SearchRow> rows = {
        {"all, no search", LibraryFilter::all, "", {570, 730, 1091500, 1174180, 413150}},
        {"digits find the app id that holds them", LibraryFilter::all, "57", {570}},
        {"blank query applies no search", LibraryFilter::all, " \n\t ", {570, 730, 1091500, 1174180, 413150}},
        {"capitals and spaces find the plain word", LibraryFilter::all, "  DOTA ", {570}},
        {"the engine label lists its games", LibraryFilter::all, "whisky", {413150}},
        {"the install folder is searched", LibraryFilter::all, "rdr2", {1174180}},
        {"a match never runs across two fields", LibraryFilter::all, "2crossover", {}},
        {"installed keeps updates pending", LibraryFilter::installed, "", {570, 730, 1174180}},
        {"downloading", LibraryFilter::downloading, "", {1091500}},
        {"offline: works offline and first sign-in; online-only stays out",
         LibraryFilter::offlineReady,
         "",
         {570, 1174180}},
        {"tuned: the bottle's settings targets", LibraryFilter::autoTuned, "", {1091500, 1174180}},
        {"tuned and searched", LibraryFilter::autoTuned, "red", {1174180}},
        {"store lists no Steam game", LibraryFilter::steamStore, "", {}},
        {"custom lists no Steam game whatever the search", LibraryFilter::standalone, "dota", {}},
    };
    rescan();
    const auto model = makeModel();
    for (const SearchRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Both the filter and the search are set for every row, since the model still holds those
        // of the row before.
        model->setFilter(row.filter);
        setSearchQuery(QString::fromUtf8(row.query));
        EXPECT_EQ(listedAppIDs(*model->games()), row.expected);
    }
}

// Counts run over the whole lists whatever the search; Custom adds its three lists.
TEST_F(LibraryModelTest, CountsIgnoreTheSearch) {
    rescan();
    const auto model = makeModel();
    // Installed counts 570, 730 and 1174180, and Offline counts 570 and 1174180. Custom is one
    // program plus two games from other stores, with no imported game. The Store count is taken
    // from the catalogue table, so it follows when the table grows.
    const std::map<LibraryFilter, int> expected = {
        {LibraryFilter::all, 5},         {LibraryFilter::installed, 3},
        {LibraryFilter::downloading, 1}, {LibraryFilter::offlineReady, 2},
        {LibraryFilter::autoTuned, 2},   {LibraryFilter::steamStore, static_cast<int>(catalogue::definitions().size())},
        {LibraryFilter::standalone, 3}};
    for (const char* query : {"", "zzz", "dota"}) {
        setSearchQuery(QString::fromUtf8(query));
        for (const auto& [filter, count] : expected) {
            EXPECT_EQ(model->badgeCount(filter), count) << rawValue(filter) << " under \"" << query << "\"";
        }
    }
    // The spy is made after the loop so that it sees only the next search. That text has to differ
    // from "dota", the last one typed, because setSearchQuery() tells nobody about an unchanged
    // text.
    QSignalSpy pills(model.get(), &LibraryModel::pillsChanged);
    setSearchQuery(QStringLiteral("lantern"));
    EXPECT_EQ(pills.count(), 0) << "typing changes no pill";
    EXPECT_EQ(model->pills().front().toMap().value("filter").toString(), "All");
    EXPECT_EQ(model->pills().front().toMap().value("count").toInt(), 5);
    EXPECT_EQ(model->badgeCount(QStringLiteral("Custom")), 3);
    EXPECT_EQ(model->badgeCount(QStringLiteral("custom")), 0) << "a filter is named by its exact title";
}

// Downloading is offered while something downloads, and stays while selected after the last one finished.
TEST_F(LibraryModelTest, DownloadingPillStaysWhileSelected) {
    rescan();
    const auto model = makeModel();
    // These titles also serve as the names that setFilterRaw() and the text form of badgeCount()
    // accept, and their order is the order on the page.
    const QStringList all = {"All", "Installed", "Downloading", "Offline", "Tuned", "Store", "Custom"};
    const QStringList withoutDownloading = {"All", "Installed", "Offline", "Tuned", "Store", "Custom"};
    EXPECT_EQ(model->visibleFilters(), all);

    model->setFilterRaw(QStringLiteral("Downloading"));
    // 1091500 is the only game that is downloading, so finishing it brings the count from 1 to 0.
    scan.games[2].installState = InstallState::Installed;
    rescan();
    EXPECT_EQ(model->badgeCount(LibraryFilter::downloading), 0);
    EXPECT_EQ(model->visibleFilters(), all) << "kept while it is the current filter";
    // Leaving the filter is what removes the pill; the rescan that emptied it did not.
    model->setFilter(LibraryFilter::all);
    EXPECT_EQ(model->visibleFilters(), withoutDownloading);
}

TEST_F(LibraryModelTest, StoreCatalogueSearchesTitleEngineGraphicsStatusAndID) {
    // No rescan is needed here, since the store list comes from the built-in catalogue and not
    // from the bottle.
    const auto model = makeModel(LibraryFilter::steamStore);
    const std::vector<catalogue::GameDefinition>& definitions = catalogue::definitions();
    EXPECT_EQ(model->storeCatalog()->count(), static_cast<int>(definitions.size()));

    setSearchQuery(QStringLiteral("anti-cheat"));
    // Every hit has to come from the status label, so a title or engine containing the searched
    // words would fail this check.
    for (const QString& label : listedTexts(*model->storeCatalog(), "statusLabel")) {
        EXPECT_TRUE(label == "Anti-Cheat Caution" || label == "Anti-Cheat Blocked") << label.toStdString();
    }
    EXPECT_GE(model->storeCatalog()->count(), 2);

    setSearchQuery(QStringLiteral("DXMT"));
    // The expected ids are worked out from the table itself, so the test needs no edit when titles
    // are added. It looks through the graphics, engine and title texts, and a hit in any one of
    // them is enough.
    std::vector<std::uint32_t> expected;
    for (const catalogue::GameDefinition& definition : definitions) {
        if (definition.graphicsAPI.find("DXMT") != std::string::npos ||
            definition.engineName.find("DXMT") != std::string::npos ||
            definition.title.find("DXMT") != std::string::npos) {
            expected.push_back(definition.appID);
        }
    }
    EXPECT_EQ(listedAppIDs(*model->storeCatalog()), expected) << "in table order";

    setSearchQuery(QStringLiteral("1091500"));
    EXPECT_EQ(listedAppIDs(*model->storeCatalog()), (std::vector<std::uint32_t>{1091500}));
}

TEST_F(LibraryModelTest, OtherStoresMatchTheirStoreNameAndBottle) {
    rescan();
    const auto model = makeModel(LibraryFilter::standalone);
    // Neither title contains the word typed here or in the next search, so each match has to come
    // from another field of the game.
    setSearchQuery(QStringLiteral("gog"));
    EXPECT_EQ(listedTexts(*model->externalStoreGames(), "title"), QStringList{"Disco Elysium"});
    setSearchQuery(QStringLiteral("epic"));
    EXPECT_EQ(listedTexts(*model->externalStoreGames(), "title"), QStringList{"Alan Wake 2"});
    setSearchQuery(QStringLiteral("lantern"));
    EXPECT_EQ(listedTexts(*model->standalonePrograms(), "name"), QStringList{"Lantern"});
    // The search runs over each Custom list separately: the program's name matches, and both store
    // games drop out.
    EXPECT_EQ(model->externalStoreGames()->count(), 0);
    EXPECT_EQ(model->badgeCount(LibraryFilter::standalone), 3) << "the count adds the hidden rows too";
}

struct PaneRow {
    const char* name;
    LibraryFilter filter;
    // Whether the Whisky tool's path points to an existing file.
    bool engine;
    // Whether the scan keeps its Steam games; the program and the store games remain either way.
    bool games;
    const char* query;
    const char* pane;
};

// The first rule that applies decides the main pane; Store and Custom show even without an engine.
TEST_F(LibraryModelTest, MainPaneFollowsFilterEngineLibraryAndMatches) {
    // The rows follow the order of the rules. Store and Custom win before the engine is looked at,
    // a missing engine wins over games that are listed, and an empty library is told apart from a
    // search that finds nothing.
    const std::vector<PaneRow> rows = {
        {"store without engine", LibraryFilter::steamStore, false, true, "", "store"},
        {"custom without engine", LibraryFilter::standalone, false, true, "", "custom"},
        {"no engine although games are listed", LibraryFilter::all, false, true, "", "noEngine"},
        {"empty library", LibraryFilter::all, true, false, "", "emptyLibrary"},
        {"games", LibraryFilter::all, true, true, "", "games"},
        {"no match", LibraryFilter::all, true, true, "zzz", "noMatch"},
    };
    for (const PaneRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the rescan and before the model is built, so both work with this row's
        // engine.
        whiskyTool = row.engine ? "/bin/sh" : "/nonexistent/whisky";
        if (!row.games) scan.games.clear();
        rescan();
        const auto model = makeModel(row.filter);
        setSearchQuery(QString::fromUtf8(row.query));
        EXPECT_EQ(model->mainPane(), row.pane);
        // Brings back the games that the "empty library" row cleared. The framework runs SetUp()
        // once per test and not once per row, so without this call the later rows would see an
        // empty library.
        SetUp();
    }
}

// The no-match card: its subtitle shows the search as typed, but only a search that is one after trimming.
TEST_F(LibraryModelTest, NoMatchTextsFollowFilterAndTrimmedSearch) {
    rescan();
    const auto model = makeModel(LibraryFilter::offlineReady);
    // The list is searched for "zzz", while the subtitle below quotes the text with its two
    // leading spaces and its trailing one.
    setSearchQuery(QStringLiteral("  zzz "));
    EXPECT_EQ(model->mainPane(), "noMatch");
    EXPECT_EQ(model->noMatchSymbol(), "wifi.slash");
    EXPECT_EQ(model->noMatchTitle(), "No Offline-Ready Titles Match");
    EXPECT_EQ(model->noMatchSubtitle(), QStringLiteral("No games matched \u201C  zzz \u201D under Offline."));

    verdicts.clear();
    // The rig has no watch for verdicts, so clearing them tells nobody. A new model reads the
    // empty map from the start, and its Offline list is empty without any search.
    const auto noOffline = makeModel(LibraryFilter::offlineReady);
    setSearchQuery(QStringLiteral("   "));
    EXPECT_EQ(noOffline->mainPane(), "noMatch");
    EXPECT_EQ(noOffline->noMatchSubtitle(), "Try switching back to All games or rescanning your Steam library.")
        << "a search of spaces is no search";

    noOffline->setFilter(LibraryFilter::downloading);
    // The filter is chosen while 1091500 still downloads, and the rescan then empties the list
    // under it. The card has to move from the offline texts to the general ones.
    scan.games[2].installState = InstallState::Installed;
    rescan();
    EXPECT_EQ(noOffline->noMatchTitle(), "No Games Match This Filter");
    EXPECT_EQ(noOffline->noMatchSymbol(), "line.3.horizontal.decrease.circle");

    QSignalSpy pane(noOffline.get(), &LibraryModel::mainPaneChanged);
    noOffline->showAllGames();
    EXPECT_EQ(noOffline->filter(), LibraryFilter::all);
    // The search text belongs to the rig, so this shows that showAllGames() cleared it through the
    // input it was given, along with the filter.
    EXPECT_EQ(searchQuery, "");
    EXPECT_EQ(noOffline->mainPane(), "games");
    // Filter and search both change in that one call, so the number of signals is left open.
    EXPECT_GE(pane.count(), 1);
}

// Each per-game fact is refreshed when the input that feeds it publishes, never left stale.
TEST_F(LibraryModelTest, EachInputRefreshesTheRoleItFeeds) {
    rescan();
    const auto model = makeModel();
    LibraryList& games = *model->games();
    // Looks a role up by its name, as the roles' numbers are not fixed by the tests. The rows
    // follow the order of `scan.games`.
    const auto role = [&](int row, const char* name) {
        return games.data(games.index(row), games.roleNames().key(name));
    };
    QSignalSpy changed(&games, &QAbstractItemModel::dataChanged);

    // The selection.
    library.setSelectedGameID(730);
    EXPECT_TRUE(role(1, "isSelected").toBool());
    EXPECT_FALSE(role(0, "isSelected").toBool());
    EXPECT_GE(changed.count(), 1);

    // The bottle's settings targets, after a rescan.
    EXPECT_TRUE(role(3, "isTunable").toBool());
    // The list of games stays equal in this rescan, so the fact has to be read again although no
    // game changed. One of the two tunable games is left.
    runtime->targets.erase(1174180);
    rescan();
    EXPECT_FALSE(role(3, "isTunable").toBool());
    EXPECT_EQ(model->badgeCount(LibraryFilter::autoTuned), 1);

    // Play time and achievements from the rescan.
    EXPECT_EQ(role(0, "playtimeText").toString(), "");
    // The record's 60 minutes are shown as 1.0 hr. One achievement of 200 is 0.5 percent, which is
    // shown as "<1%" and not rounded to a whole number.
    scan.playtimeRecords[570] = steam::SteamPlaytimeRecord{570, 60, 0, std::nullopt};
    scan.achievements[570] = steam::SteamAchievementProgress{570, std::nullopt, 1, 200, {}, true};
    rescan();
    EXPECT_EQ(role(0, "playtimeText").toString(), "1.0 hr");
    EXPECT_EQ(role(0, "achievementText").toString(), "<1%");

    // The overrides.
    EXPECT_FALSE(role(0, "isOverridden").toBool());
    catalogue::PerGameOverride override;
    override.resolution = "2560x1440";
    // Fires the override watch by itself, so no rescan follows.
    setGameOverride(570, override);
    EXPECT_TRUE(role(0, "isOverridden").toBool());

    // The download, after a rescan.
    EXPECT_EQ(role(2, "downloadBadgeText").toString(), "Downloading") << "no total known";
    // 125 of 1000 bytes is 12.5 percent and is rounded up to 13. The size text uses decimal units,
    // so 1000 bytes read as 1 KB.
    scan.games[2].bytesDownloaded = 125;
    scan.games[2].bytesToDownload = 1000;
    rescan();
    EXPECT_EQ(role(2, "downloadBadgeText").toString(), "13%");
    EXPECT_EQ(role(2, "statusBadge").toString(), "downloading");
    EXPECT_EQ(role(2, "downloadProgressText").toString(), QStringLiteral("125 bytes / 1 KB \u00B7 13%"));
}

// A catalogue card offers to play the bottle's playable copy (tuned when the title is tunable), else to install
// the title unless anti-cheat blocks it; a rescan that changes the copy changes the card.
TEST_F(LibraryModelTest, CatalogueCardsPlayTheBottlesCopyOrInstall) {
    const std::vector<catalogue::GameDefinition>& definitions = catalogue::definitions();
    // Picks a title by its properties instead of by a fixed id, so the test does not depend on
    // particular rows of the catalogue. The catalogue must hold at least one title of each kind
    // asked for.
    const auto first = [&](auto test) {
        const auto found = std::find_if(definitions.begin(), definitions.end(), test);
        EXPECT_NE(found, definitions.end());
        return *found;
    };
    using catalogue::CompatibilityStatus;
    const catalogue::GameDefinition tunable =
        first([](const auto& d) { return library::isTunable(d) && d.status != CompatibilityStatus::blockedAntiCheat; });
    const catalogue::GameDefinition plain = first(
        [](const auto& d) { return !library::isTunable(d) && d.status != CompatibilityStatus::blockedAntiCheat; });
    const catalogue::GameDefinition blocked =
        first([](const auto& d) { return d.status == CompatibilityStatus::blockedAntiCheat; });
    // The blocked title starts with a copy that is still downloading and so not playable. With
    // installing ruled out as well, its card has no action and no text.
    scan.games = {steamGame(tunable.appID, "Tuned Copy"), steamGame(plain.appID, "Plain Copy"),
                  steamGame(blocked.appID, "Blocked Copy", InstallState::Downloading)};
    rescan();
    const auto model = makeModel(LibraryFilter::steamStore);
    LibraryList& cards = *model->storeCatalog();
    // The row is searched for on each call, because a card is known by its app id and not by its
    // place in the table.
    const auto card = [&](std::uint32_t appID, const char* name) {
        const std::vector<std::uint32_t> ids = listedAppIDs(cards);
        const auto row = static_cast<int>(std::find(ids.begin(), ids.end(), appID) - ids.begin());
        return cards.data(cards.index(row), cards.roleNames().key(name)).toString();
    };
    struct Expected {
        std::uint32_t appID;
        const char* action;
        const char* title;
    };
    const auto check = [&](const std::vector<Expected>& rows) {
        for (const Expected& row : rows) {
            SCOPED_TRACE(row.appID);
            EXPECT_EQ(card(row.appID, "primaryAction"), row.action);
            EXPECT_EQ(card(row.appID, "primaryTitle"), row.title);
        }
    };
    check({{tunable.appID, "play", "Play Tuned"}, {plain.appID, "play", "Play"}, {blocked.appID, "", ""}});

    QSignalSpy changed(&cards, &QAbstractItemModel::dataChanged);
    // The states are turned round: the first two copies stop being playable and their cards fall
    // back to installing, while the blocked title gets a playable copy. A block rules out
    // installing, but not playing a copy that is there.
    scan.games = {steamGame(tunable.appID, "Tuned Copy", InstallState::Downloading),
                  steamGame(plain.appID, "Plain Copy", InstallState::Unknown),
                  steamGame(blocked.appID, "Blocked Copy", InstallState::UpdateRequired)};
    rescan();
    EXPECT_GE(changed.count(), 1);
    // The blocked title was chosen without regard to tuning, so its expected text is worked out
    // from the same rule.
    check({{tunable.appID, "install", "Install"},
           {plain.appID, "install", "Install"},
           {blocked.appID, "play", library::isTunable(blocked) ? "Play Tuned" : "Play"}});
}

// The launcher menu: installed launchers are ready under their own symbol, the others download.
TEST_F(LibraryModelTest, LauncherItemsAreReadyOrDownload) {
    PCLauncherStatus ready;
    ready.entry.id = QStringLiteral("epic");
    ready.entry.name = QStringLiteral("Epic Games");
    ready.entry.symbol = QStringLiteral("bag.fill");
    // This path is what makes the launcher count as installed; the other one has none and gets the
    // download symbol in place of its own star.
    ready.nativeAppPath = QStringLiteral("/opt/epic");
    PCLauncherStatus missing;
    missing.entry.id = QStringLiteral("gog");
    missing.entry.name = QStringLiteral("GOG GALAXY");
    missing.entry.symbol = QStringLiteral("star.fill");
    scan.launchers = {ready, missing};
    rescan();
    const auto model = makeModel();
    const QVariantList items = model->launcherItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].toMap().value("title").toString(), QStringLiteral("Epic Games \u00B7 Ready"));
    EXPECT_EQ(items[0].toMap().value("symbol").toString(), "bag.fill");
    EXPECT_EQ(items[1].toMap().value("title").toString(), QStringLiteral("GOG GALAXY \u00B7 Download"));
    EXPECT_EQ(items[1].toMap().value("symbol").toString(), "arrow.down.circle");
}

}  // namespace
}  // namespace tolvane::app
