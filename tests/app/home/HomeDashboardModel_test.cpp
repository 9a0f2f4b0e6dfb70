/*
 * Drives the home dashboard model over a fake Steam bottle, imported games, play time and app
 * info, and checks the lists, counts and page state it derives from them. The usual order is to
 * fill the sources, rescan, then build the model from inputs(). When a source changes after that,
 * the tests let the event loop run before reading the derived lists, while the page's own setters
 * take effect at once. Expected catalogue counts are computed from the catalogue, and the other
 * numbers follow from the games each test writes.
 */
#include "app/home/HomeDashboardModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/home/HomeRules.h"
#include "core/catalogue/GameCatalog.h"
#include "tests/app/home/HomeRig.h"

namespace tolvane::app::home {
namespace {

using importer::ImportedGameKind;
using testing::BottleGame;
using testing::HomeRig;
using testing::idsOf;
using testing::importedGame;
using testing::titlesOf;
using IDs = std::vector<std::uint32_t>;

// The first six stand in the order the curated spotlight shows them when the bottle has no Steam
// games.
constexpr std::uint32_t kRedDead = 1174180;
constexpr std::uint32_t kCyberpunk = 1091500;
constexpr std::uint32_t kBaldursGate = 1086940;
constexpr std::uint32_t kEldenRing = 1245620;
constexpr std::uint32_t kHades = 1145350;
constexpr std::uint32_t kWitcher = 292030;
constexpr std::uint32_t kArcRaiders = 1808500;  // blocked by kernel anti-cheat

// Counts the definitions that are not blocked, which is what the picks shelf offers. Computing it
// keeps the expectations right when the catalogue gains or loses a game.
std::size_t catalogueRowsShown() {
    std::size_t rows = 0;
    for (const catalogue::GameDefinition& definition : catalogue::definitions()) rows += isBlocked(&definition) ? 0 : 1;
    return rows;
}

class HomeDashboardModelTest : public HomeRig {};

TEST_F(HomeDashboardModelTest, WithoutSteamGamesTheSpotlightIsTheCuratedGamesTheCatalogueOffers) {
    // Nothing was written into the bottle, so each spotlight entry has to come from the curated
    // list.
    rescan();
    HomeDashboardModel model(inputs(), false, ShelfFilter::all);
    // 1593500 has no catalogue row and is passed over.
    EXPECT_EQ(idsOf(model.spotlightEntries()), (IDs{kRedDead, kCyberpunk, kBaldursGate, kEldenRing, kHades, kWitcher}));
    for (const SpotlightEntry& entry : model.spotlightEntries()) {
        EXPECT_FALSE(entry.isInstalled()) << entry.appID;
        EXPECT_FALSE(entry.isBlocked()) << entry.appID;
    }
}

TEST_F(HomeDashboardModelTest, SixOrMoreSteamGamesFillTheSpotlightInSpotlightOrder) {
    // Seven games compete for six places. ARC Raiders is among the largest but blocked, so it
    // ranks last and drops out. The unfinished download is just as large, yet comes after all
    // playable games. Red Dead and Cyberpunk lead with one byte each because they have a curated
    // position. Zed's 800 bytes beat the 500 of Alpha and beta, which are then ordered by name.
    writeBottle({{kArcRaiders, "ARC Raiders", 4, 9'000'000'000},
                 {900001, "Still Downloading", 1026, 9'000'000'000},
                 {kCyberpunk, "Cyberpunk 2077", 4, 1},
                 {kRedDead, "Red Dead Redemption 2", 4, 1},
                 {900002, "beta", 4, 500},
                 {900003, "Alpha", 4, 500},
                 {900004, "Zed", 4, 800}});
    rescan();
    HomeDashboardModel model(inputs(), false, ShelfFilter::all);
    // Not blocked, playable, curated position, larger size, name ignoring case; no curated top-up.
    EXPECT_EQ(idsOf(model.spotlightEntries()), (IDs{kRedDead, kCyberpunk, 900004, 900003, 900002, 900001}));
    for (const SpotlightEntry& entry : model.spotlightEntries()) EXPECT_TRUE(entry.isInstalled()) << entry.appID;
}

TEST_F(HomeDashboardModelTest, ACuratedGameThatIsInstalledIsListedOnceAsTheStoreGame) {
    // Baldur's Gate 3 comes before Indie although it is smaller, 5 bytes against 10, because a
    // curated position outranks size. The two store games leave four places for curated games. The
    // top-up skips Baldur's Gate, which is already listed, and is full before it reaches The
    // Witcher.
    writeBottle({{900010, "Indie", 4, 10}, {kBaldursGate, "Baldur's Gate 3", 4, 5}});
    rescan();
    HomeDashboardModel model(inputs(), false, ShelfFilter::all);
    EXPECT_EQ(idsOf(model.spotlightEntries()), (IDs{kBaldursGate, 900010, kRedDead, kCyberpunk, kEldenRing, kHades}));
    EXPECT_TRUE(model.spotlightEntries()[0].isInstalled());
    EXPECT_EQ(model.spotlightEntries()[0].title, QStringLiteral("Baldur's Gate 3"));
}

TEST_F(HomeDashboardModelTest, TheStoredSpotlightPositionIsClampedWhereItIsRead) {
    const std::vector<SpotlightEntry> three = {{1, QStringLiteral("One"), std::nullopt, nullptr},
                                               {2, QStringLiteral("Two"), std::nullopt, nullptr},
                                               {3, QStringLiteral("Three"), std::nullopt, nullptr}};
    // With three entries the valid positions are 0 to 2, so 7 reads as the last entry and -1 as
    // the first.
    EXPECT_EQ(activeSpotlight(three, 7)->appID, 3u);
    EXPECT_EQ(activeSpotlight(three, -1)->appID, 1u);
    EXPECT_EQ(activeSpotlight(three, 1)->appID, 2u);
    // An empty list has nothing to clamp to and gives a null pointer, so a caller has to check
    // before it dereferences.
    EXPECT_EQ(activeSpotlight({}, 0), nullptr);

    rescan();
    HomeDashboardModel model(inputs(), false, ShelfFilter::all);
    // Six curated entries make 5 the last position. The stored 7 therefore shows The Witcher,
    // while the getter still returns 7.
    model.setSpotlightIndex(7);
    EXPECT_EQ(model.spotlightIndex(), 7) << "the page never moves the stored index";
    EXPECT_EQ(model.activeSpotlight().value(QStringLiteral("appID")).toUInt(), kWitcher);
    // Left from the first entry wraps to the last, right from the last to the first.
    model.setSpotlightIndex(0);
    model.stepSpotlight(-1);
    EXPECT_EQ(model.spotlightIndex(), 5);
    model.stepSpotlight(1);
    EXPECT_EQ(model.spotlightIndex(), 0);
    // The spotlight is back at position 0, so the three entries are positions 0 to 2: Red Dead,
    // marked as current, Cyberpunk and Baldur's Gate.
    const QVariantList upNext = model.upNext();
    ASSERT_EQ(upNext.size(), 3);
    EXPECT_TRUE(upNext[0].toMap().value(QStringLiteral("current")).toBool());
    EXPECT_EQ(upNext[2].toMap().value(QStringLiteral("appID")).toUInt(), kBaldursGate);
}

TEST_F(HomeDashboardModelTest, PicksCarryTheInstalledGameWhileAllLeavesOutTheTakenCatalogueRow) {
    writeBottle({{kCyberpunk, "Cyberpunk 2077", 4, 70'000'000'000}});
    rescan();
    HomeDashboardModel model(inputs(), false, ShelfFilter::all);
    const HomeLists& lists = model.lists();

    const auto& picks = lists.entries(ShelfFilter::picks);
    // Being installed neither adds nor removes a pick. The catalogue row stays and carries the
    // store game.
    EXPECT_EQ(picks.size(), catalogueRowsShown());
    const auto pick =
        std::find_if(picks.begin(), picks.end(), [](const GalleryRow& row) { return row.entry.appID == kCyberpunk; });
    // Has to be an ASSERT, because the next line dereferences the iterator.
    ASSERT_NE(pick, picks.end());
    EXPECT_TRUE(pick->entry.isInstalled());

    const IDs all = idsOf(lists.entries(ShelfFilter::all));
    EXPECT_EQ(all.front(), kCyberpunk);
    EXPECT_EQ(std::count(all.begin(), all.end(), kCyberpunk), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), kArcRaiders), 0) << "blocked rows are not offered";
    // The one installed game takes the place of its own catalogue row, so the total equals the
    // catalogue count and not one more.
    EXPECT_EQ(all.size(), catalogueRowsShown());
    EXPECT_EQ(idsOf(lists.entries(ShelfFilter::installed)), (IDs{kCyberpunk}));
}

TEST_F(HomeDashboardModelTest, MostPlayedTitlesComeFromTheStoreGameTheDefinitionOrTheAppInfo) {
    // The second game is installed but gets no minutes, so it must not appear among the most
    // played.
    writeBottle({{900020, "Played Here", 4, 1}, {900025, "Never Played", 4, 1}});
    const auto minutes = [this](std::uint32_t appID, std::int64_t value) {
        playtimeRecords[appID] = steam::SteamPlaytimeRecord{appID, value, 0, std::nullopt};
    };
    // Gives a name and a type to an id that is neither in the bottle nor in the catalogue. Without
    // such an entry the id has no title to show.
    const auto info = [this](std::uint32_t appID, const char* name, const char* type) {
        steam::AppInfoSummary summary;
        summary.appID = appID;
        summary.name = name;
        summary.type = type;
        appInfo[appID] = summary;
    };
    // Three games tie at 300 minutes, so their titles decide: alpha quest, ELDEN RING, Zeta Quest.
    // A comparison that minded case would put "alpha quest" last, as lower-case letters sort after
    // capitals.
    minutes(900020, 120);
    minutes(kEldenRing, 300);
    minutes(900021, 300);
    info(900021, "Zeta Quest", "Game");
    minutes(900024, 300);
    // The lower-case type shows that "game" counts as much as "Game" does.
    info(900024, "alpha quest", "game");
    minutes(900022, 200);
    info(900022, "Level Editor", "Tool");
    // No manifest, definition or app info names this id, so its minutes have no row to appear in.
    minutes(900023, 50);
    rescan();
    HomeDashboardModel model(inputs(), false, ShelfFilter::mostPlayed);

    // Most minutes first; equal minutes by title ignoring case. A tool and an id nothing names are left out.
    const auto& rows = model.lists().entries(ShelfFilter::mostPlayed);
    EXPECT_EQ(idsOf(rows), (IDs{900024, kEldenRing, 900021, 900020}));
    QStringList titles;
    for (const GalleryRow& row : rows) titles.append(row.entry.title);
    EXPECT_EQ(titles, (QStringList{"alpha quest", "ELDEN RING", "Zeta Quest", "Played Here"}));
    EXPECT_TRUE(rows[3].entry.isInstalled());
    EXPECT_NE(rows[1].entry.definition, nullptr);
    // The shelf ranks the entries from 1.
    EXPECT_EQ(model.shelfCells()->data(model.shelfCells()->index(1), HomeDashboardModel::RankRole).toInt(), 2);
    // Only the listed rows count: 3 x 300 + 120 = 1020 minutes, which is 17.0 hours. The tool's
    // 200 minutes and the unnamed id's 50 stay out; with them the total would be 1270 minutes,
    // about 21.2 hours.
    EXPECT_EQ(model.totalPlaytimeText(), QStringLiteral("17.0 hrs total"));
}

// The page's inspected imported game is its detail sheet's: an imported game that leaves the list while its sheet
// is open ends the inspection, so the page closes the sheet instead of leaving it empty.
TEST_F(HomeDashboardModelTest, AnInspectedImportedGameThatLeavesTheListClosesItsSheet) {
    const std::vector<importer::ImportedGame> games = {
        importedGame("Classic Shooter", ImportedGameKind::windowsGame, "/games/Classic/Shooter.exe"),
        importedGame("Console Hero", ImportedGameKind::consoleGame, "/roms/hero.nes"),
    };
    importedGames.setGames(games);
    rescan();
    HomeDashboardModel model(inputs(), false, ShelfFilter::all);
    LocalGameDetail& detail = *model.localDetail();
    const QString id = QString::fromStdString(games[0].id.text());
    detail.setGameID(id);
    EXPECT_EQ(detail.facts().value("title").toString(), QStringLiteral("Classic Shooter"));
    // Created after the sheet was opened, so the spy counts the closing signal alone.
    QSignalSpy closed(&detail, &LocalGameDetail::gameIDChanged);

    // Keeps just the console game. The expectations follow without running the event loop, so the
    // inspection must end while the list is being replaced.
    importedGames.setGames({importedGames.games()[1]});
    EXPECT_EQ(detail.gameID(), QString());
    EXPECT_TRUE(detail.facts().isEmpty());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(HomeDashboardModelTest, ImportedGamesByShelfAndCollectionWithInstallersNowhere) {
    // One game of each of five kinds. The two installers are the ones that no shelf may show,
    // which leaves positions 0, 2 and 4.
    const std::vector<importer::ImportedGame> games = {
        importedGame("Classic Shooter", ImportedGameKind::windowsGame, "/games/Classic/Shooter.exe"),
        importedGame("Setup Thing", ImportedGameKind::windowsInstaller, "/games/setup.exe"),
        importedGame("Native Tool", ImportedGameKind::macApp, "/opt/native/tool"),
        importedGame("Package", ImportedGameKind::macInstaller, "/games/package.pkg"),
        importedGame("Console Hero", ImportedGameKind::consoleGame, "/roms/hero.nes"),
    };
    importedGames.setGames(games);
    writeBottle({{kCyberpunk, "Cyberpunk 2077", 4, 1}});
    rescan();
    // The source still holds the installers, so it is the home lists that leave them out.
    ASSERT_EQ(importedGames.games().size(), 5u);
    HomeDashboardModel model(inputs(), false, ShelfFilter::all);
    // Play time is recorded after the model was built, so the events below must be processed
    // before the lists are read. Native Tool gets none and is therefore missing from the most
    // played.
    play(importedGameKey(games[4]), std::chrono::minutes(30));
    play(importedGameKey(games[0]), std::chrono::minutes(90));
    QCoreApplication::processEvents();

    const HomeLists& lists = model.lists();
    EXPECT_EQ(titlesOf(lists.importedGames(ShelfFilter::all)),
              (std::vector<std::string>{"Classic Shooter", "Native Tool", "Console Hero"}));
    EXPECT_EQ(titlesOf(lists.importedGames(ShelfFilter::mostPlayed)),
              (std::vector<std::string>{"Classic Shooter", "Console Hero"}));
    EXPECT_TRUE(lists.importedGames(ShelfFilter::picks).empty());
    // Cyberpunk replaces its catalogue row and adds nothing, so only the three imported games that
    // are no installers come on top.
    EXPECT_EQ(model.galleryCount(ShelfFilter::all), static_cast<int>(catalogueRowsShown()) + 3);
    EXPECT_EQ(model.galleryCount(ShelfFilter::installed), 1 + 3);
    // These are the two imported games just played. Cyberpunk is installed but has no minutes.
    EXPECT_EQ(model.galleryCount(ShelfFilter::mostPlayed), 2);
    EXPECT_EQ(model.galleryCount(ShelfFilter::picks), static_cast<int>(catalogueRowsShown()));
    // Taken before a collection is selected, to be compared once the filters have changed.
    const QVariantList chips = model.shelfChips();

    // Despite its name this collection also takes the native and the console game. It holds
    // imported games only, so the Steam shelf is empty.
    model.setSelectedCollection(QStringLiteral("Classic .exe & Local"));
    EXPECT_TRUE(model.shelfItems().empty());
    EXPECT_EQ(titlesOf(model.visibleImportedGames()),
              (std::vector<std::string>{"Classic Shooter", "Native Tool", "Console Hero"}));
    model.setSelectedCollection(QStringLiteral("Auto-Tuned"));
    EXPECT_TRUE(model.visibleImportedGames().empty());
    EXPECT_EQ(idsOf(model.shelfItems()).front(), kCyberpunk);
    model.setSelectedCollection(QStringLiteral("Native macOS"));
    EXPECT_EQ(titlesOf(model.visibleImportedGames()), (std::vector<std::string>{"Native Tool"}));
    EXPECT_EQ(model.shelfChips(), chips) << "the discovery filters never change the chips' counts";
    EXPECT_TRUE(model.hasActiveDiscoveryFilters());
    // Must come before the loop below. With "Native macOS" still selected the installers would be
    // hidden anyway, and the loop would prove nothing about the shelves.
    model.clearFilters();
    EXPECT_FALSE(model.hasActiveDiscoveryFilters());

    for (const ShelfFilter mode : kAllShelfFilters) {
        model.setShelfMode(mode);
        for (const std::string& title : titlesOf(model.visibleImportedGames())) {
            EXPECT_NE(title, "Setup Thing");
            EXPECT_NE(title, "Package");
        }
    }
}

TEST_F(HomeDashboardModelTest, OnePublishOrOnePageChangeDerivesOnce) {
    rescan();
    HomeDashboardModel model(inputs(), false, ShelfFilter::all);
    // The checks count from here, so it does not matter how often building the model derives.
    const int start = model.derivations();

    writeBottle({{kCyberpunk, "Cyberpunk 2077", 4, 1}, {900030, "New Game", 4, 1}});
    rescan();
    // The derivation after a rescan is queued, so the counter moves only once the event loop has
    // run. The setters further down need no such call.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.derivations(), start + 1) << "a rescan publishes many values and derives once";
    EXPECT_EQ(idsOf(model.lists().entries(ShelfFilter::installed)).size(), 2u);

    model.setSelectedGenre(QStringLiteral("RPG"));
    EXPECT_EQ(model.derivations(), start + 2);
    model.setSelectedGenre(QStringLiteral("RPG"));
    model.setShelfModeText(QStringLiteral("most played"));
    EXPECT_EQ(model.derivations(), start + 2) << "the same filter and an unknown shelf text change nothing";
    model.setShelfModeText(QStringLiteral("Installed"));
    EXPECT_EQ(model.derivations(), start + 3);
    // The genre set earlier still applies on the new shelf, so one of the two installed games
    // remains.
    EXPECT_EQ(idsOf(model.shelfItems()), (IDs{kCyberpunk})) << "Cyberpunk is filed as an RPG, the new game not";
}

TEST_F(HomeDashboardModelTest, TapsMoveTheSpotlightInspectOrSelectInTheLibrary) {
    // All seven have the same size, so after the curated Red Dead they follow by name. A to E fill
    // positions 1 to 5 of the spotlight, which puts C at 3 and leaves F outside.
    writeBottle({{kRedDead, "Red Dead Redemption 2", 4, 1},
                 {900041, "A", 4, 1},
                 {900042, "B", 4, 1},
                 {900043, "C", 4, 1},
                 {900044, "D", 4, 1},
                 {900045, "E", 4, 1},
                 {900046, "F", 4, 1}});
    rescan();
    HomeDashboardModel model(inputs(), true, ShelfFilter::all);
    // A tap takes a position on the shelf, not an app id. An id that is not on the shelf gives the
    // shelf's size, one past the last entry.
    const auto position = [&model](std::uint32_t appID) {
        const IDs ids = idsOf(model.shelfItems());
        return static_cast<int>(std::find(ids.begin(), ids.end(), appID) - ids.begin());
    };

    model.tapShelfEntry(position(900043));
    EXPECT_EQ(model.spotlightIndex(), 3) << "a game of the spotlight only moves it, full gallery or not";
    EXPECT_TRUE(model.inspectedAppID().isNull());

    // The store games fill the spotlight, so this catalogue game is outside it. It is not
    // installed either, which is why the tap opens the inspector.
    model.tapShelfEntry(position(kEldenRing));
    EXPECT_EQ(model.inspectedAppID().toUInt(), kEldenRing);
    EXPECT_TRUE(model.detail()->shown());
    model.closeInspector();
    EXPECT_TRUE(model.inspectedAppID().isNull());
    EXPECT_FALSE(model.detail()->shown());

    // The rig's operations write into this list, so it is emptied to leave only what the next tap
    // causes.
    recorded.clear();
    // Installed but seventh in order, so there is no spotlight entry to move to. The tap opens the
    // library with the game selected instead.
    model.tapShelfEntry(position(900046));
    EXPECT_EQ(recorded, std::vector<std::string>{"library"});
    EXPECT_EQ(library.selectedGameID(), std::optional<std::uint32_t>(900046));
}

// The cards and the sheets run the operations the page was given, with the game they show; nothing else runs them.
TEST_F(HomeDashboardModelTest, CardsAndSheetsRunTheOperationsThePageWasGiven) {
    writeBottle({{kRedDead, "Red Dead Redemption 2", 4, 1}});
    rescan();
    // The operations are replaced before the inputs move into the model. Their lambdas hold a
    // reference to ran, which is declared before the model and so outlives it.
    HomeInputs given = inputs();
    std::vector<std::string> ran;
    given.actions.playInstalled = [&ran](const SteamGame& game, bool optimizeFirst) {
        ran.push_back("play " + std::to_string(game.appID) + (optimizeFirst ? " tuned" : ""));
    };
    given.actions.installFromSteamStore = [&ran](const QVariant& appID, const QString& title) {
        ran.push_back("install " + appID.toString().toStdString() + " " + title.toStdString());
    };
    given.actions.play.stopRunningGame = [&ran] { ran.push_back("stop"); };
    given.actions.play.launchImportedGame = [&ran](const QString& id) { ran.push_back("launch " + id.toStdString()); };
    given.actions.toggleSavedKey = [&ran](const QString& key) { ran.push_back("save " + key.toStdString()); };
    given.actions.showLibrary = [&ran] { ran.push_back("library"); };
    HomeDashboardModel model(std::move(given), false, ShelfFilter::all);
    const auto position = [&model](std::uint32_t appID) {
        const IDs ids = idsOf(model.shelfItems());
        return static_cast<int>(std::find(ids.begin(), ids.end(), appID) - ids.begin());
    };

    // The same call does different things by state: the installed Red Dead is played with
    // optimizing first, while Elden Ring, which is not in the bottle, goes to the Steam store
    // under its catalogue title.
    model.runCardPrimary(position(kRedDead));
    model.runCardPrimary(position(kEldenRing));
    model.stopRunningGameFromView();
    // No imported game was set up with this id. The operation receives the text as it was given.
    model.launchImportedGameWithID(QStringLiteral("A1"));
    model.toggleSavedKey(QStringLiteral("steam:1174180"));
    model.showLibrary();
    EXPECT_EQ(ran, (std::vector<std::string>{"play 1174180 tuned", "install 1245620 ELDEN RING", "stop", "launch A1",
                                             "save steam:1174180", "library"}));
    EXPECT_EQ(recorded, std::vector<std::string>()) << "the operations the rig gave ran nowhere";
}

}  // namespace
}  // namespace tolvane::app::home
