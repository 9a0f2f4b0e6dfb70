/*
 * Runs the consoles page's model against a real store, engine and profile manager, with only the
 * emulation library, secret store, optimizer runtime and clocks replaced by test doubles. Each
 * test acts through the model or the engine and then reads the result back from the engine, the
 * store's play time, the profile's sealed entries or the model's own properties. Showing and
 * leaving the page drive most of it: showing opens or resumes a session, leaving pauses it and
 * closes the time being counted. Opening is asynchronous, so tests wait for a running session
 * before they read from it.
 */
#include "app/consoles/ConsolesWorkspaceModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <vector>

#include "app/emulation/ZentarisEngine.h"
#include "app/launch/PlaytimeFile.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/shell/WorkspacePageModels.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/emulation/ScriptedZentaris.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/profile/FakeSecretStore.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::consoles {
namespace {

using tolvane::testing::ScriptedZentaris;
using tolvane::testing::sessionInfo;
using tolvane::testing::waitFor;

// Four systems and two cores. The first core serves both gb and gbc and the second serves snes,
// while ps3 recommends a core that is not listed, which makes it the one system that is not ready.
// The gb and gbc entries recommend "x", which is not listed either, yet they count as ready.
const char* const kCatalogue =
    R"j({"engine":"Zentaris Core","version":"1","total_systems":4,"total_registered_cores":2,)j"
    R"j("systems":[{"id":"gb","name":"Game Boy","family":"Nintendo","recommended_core":"x"},)j"
    R"j({"id":"gbc","name":"Game Boy Color","family":"Nintendo","recommended_core":"x"},)j"
    R"j({"id":"snes","name":"Super Famicom","family":"Nintendo","recommended_core":"snes9x"},)j"
    R"j({"id":"ps3","name":"Sony PlayStation 3","family":"PlayStation","recommended_core":"rpcs3"}],)j"
    R"j("cores":[{"id":"zentaris.gb","name":"Game Boy","version":"1","tier":"Tier 1 Built-In","systems":["gb","gbc"],)j"
    R"j("extensions":["gb"],"available_now":true,"path":null,"source_repo":""},)j"
    R"j({"id":"snes9x","name":"Snes9x (SNES)","version":"1.62","tier":"Libretro Dynamic (.so)","systems":["snes"],)j"
    R"j("extensions":["sfc"],"available_now":true,"path":"/cores/snes9x_libretro.so","source_repo":""}]})j";

// The consoles page's model over a store whose emulation host plays the scripted library, with a profile whose
// sessions are measured on a clock the test moves.
class ConsolesWorkspaceModelTest : public ::testing::Test {
protected:
    // The order matters: the script is reset before anything can call the library, the profile
    // exists before the store is given its raw pointer, and the model comes last because it is
    // built on the store.
    void SetUp() override {
        ScriptedZentaris& script = ScriptedZentaris::reset();
        demo = script.demo("gb");
        // The fractional rate is deliberate: 59.7275 has to show up as "60 Hz" in the frame facts.
        demo->infoJson = sessionInfo("gb", 59.7275, "Tolvane Demo", "zentaris.gb");
        StoreSources given;
        given.supportFolder = [this] { return folder.path() / "Tolvane"; };
        given.hostSnapshot = [] { return model::HostSnapshot{}; };
        given.scan = [] { return ScanResult{}; };
        given.activeBottle = [] { return QString(); };
        given.bottleConfig = [this] { return folder.path() / "bottle/cxbottle.conf"; };
        given.engineServices = [] { return EngineServices{}; };
        given.optimizerRuntime = [] { return std::make_shared<optimize::testing::ScriptedRuntime>(); };
        given.hudSettings = &hud;
        given.zentaris.library = &ScriptedZentaris::library();
        // The wall clock stands still and only the uptime moves, so the length of a sealed session
        // can come from nothing but the seconds a test adds to uptime.
        profile = std::make_unique<gamer::TolvaneProfileManager>(gamer::TolvaneProfileManager::Services{
            [this] { return folder.path() / "Vault"; }, std::make_shared<tolvane::testing::FakeSecretStore>(),
            [this] { return uptime; },
            [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'765'843'200)); }});
        given.profileManager = profile.get();
        store = std::make_unique<TolvaneStore>(given);
        store->setSelectedSection(StudioSection::consoles);
        engine = store->zentaris();
        model = makeConsolesWorkspaceModel(*store);
    }
    // The model goes before the store it was built on. Opening the gates lets work still held at
    // one, such as the slow inspection in the busy-engine test, finish before the members are
    // destroyed.
    void TearDown() override {
        model.reset();
        ScriptedZentaris::instance().openAllGates();
    }

    // Waits for the session info as well as the running state, because callers dereference the
    // info right afterwards. It does not check which session runs, so it returns at once if one is
    // already playing.
    bool playsDemo() {
        return waitFor([&] { return engine->isRunning() && engine->sessionInfo().has_value(); });
    }
    // An absent key becomes "none", so that tests can compare plain strings whether or not play
    // time is being counted.
    std::string playTimeKey() const { return store->playtime()->activeSessionKey().value_or("none"); }
    // The sealed play sessions, as key and seconds.
    std::vector<std::pair<std::string, std::int64_t>> sealedSessions() const {
        // Entries of other kinds are skipped, and the order of the profile's entries is kept, so
        // tests can compare whole sequences.
        std::vector<std::pair<std::string, std::int64_t>> sessions;
        for (const ledger::SealedEntry& entry : profile->verifiedEntries()) {
            if (entry.kind == ledger::EventKind::ConsoleOrWebSession ||
                entry.kind == ledger::EventKind::VerifiedSession)
                sessions.emplace_back(entry.gameKey, entry.durationSeconds);
        }
        return sessions;
    }

    // Members are destroyed in reverse order, so the folder outlives everything that writes into
    // it, and the profile and HUD settings outlive the store that holds raw pointers to them.
    tolvane::testing::TempDir folder;
    // Seconds, read by the profile through a lambda each time it asks; adding to this is how a
    // test lets time pass.
    double uptime = 1000;
    std::unique_ptr<gamer::TolvaneProfileManager> profile;
    HUDSettings hud{[this] { return folder.path() / "hud/cxbottle.conf"; }};
    // The scripted gb demo, kept so that a test can count how often its session was closed.
    std::shared_ptr<tolvane::testing::ScriptedSession> demo;
    std::unique_ptr<TolvaneStore> store;
    // Obtained from the store and not owned here, so it must not be used once the store is gone.
    emulation::ZentarisEngine* engine = nullptr;
    std::unique_ptr<ConsolesWorkspaceModel> model;
};

TEST_F(ConsolesWorkspaceModelTest, FirstShowingOpensTheGameBoyDemoAndLaterShowingsResumeIt) {
    model->appear(nullptr);
    ASSERT_TRUE(playsDemo());
    EXPECT_EQ(engine->sessionInfo()->system_id, "gb");
    // Without a file the key is made from the system and the title: "gb" and "Tolvane Demo" give
    // "console:gb:Tolvane Demo".
    EXPECT_EQ(playTimeKey(), "console:gb:Tolvane Demo");
    EXPECT_EQ(model->frameFacts(), "4×2 · 60 Hz");
    EXPECT_EQ(model->stageTitle(), "Tolvane Demo");
    EXPECT_TRUE(model->demoPills()[0].toMap().value("active").toBool());
    EXPECT_FALSE(model->demoPills()[1].toMap().value("active").toBool());

    // Set by hand so that leaving the page has a full-screen stage to end.
    engine->setStageFullScreen(true);
    model->disappear();
    EXPECT_FALSE(engine->isStageFullScreen());
    EXPECT_FALSE(engine->isRunning()) << "leaving pauses";
    EXPECT_EQ(playTimeKey(), "none") << "leaving ends play time";

    // The count is taken while paused and compared after the return; a reopened demo would raise
    // it even though the title and key would look the same.
    const std::uint64_t opens = engine->openGeneration();
    model->appear(nullptr);
    EXPECT_EQ(engine->openGeneration(), opens) << "the session is resumed, not opened again";
    EXPECT_TRUE(engine->isRunning());
    EXPECT_EQ(demo->closes, 0);
    EXPECT_EQ(playTimeKey(), "console:gb:Tolvane Demo");
}

TEST_F(ConsolesWorkspaceModelTest, ScreenshotModeOpensNothingTracksNothingAndPausesNothing) {
    model->setScreenshotMode(true);
    model->appear(nullptr);
    // Zero means that no open was even started, which is stronger than finding nothing running
    // yet.
    EXPECT_EQ(engine->openGeneration(), 0U) << "no demo";
    model->disappear();

    // Opened on the engine directly, since the page opens nothing in this mode, to show that a
    // session already running is neither tracked nor paused.
    engine->openDemo(QStringLiteral("gb"), true);
    ASSERT_TRUE(playsDemo());
    model->appear(nullptr);
    EXPECT_EQ(playTimeKey(), "none");
    engine->setStageFullScreen(true);
    model->disappear();
    EXPECT_FALSE(engine->isStageFullScreen()) << "full screen still ends";
    EXPECT_TRUE(engine->isRunning()) << "nothing is paused";
}

TEST_F(ConsolesWorkspaceModelTest, ABusyEngineOpensNoDemo) {
    // Holding the inspection at a gate keeps the engine busy for the whole test, so the outcome
    // does not depend on timing.
    ScriptedZentaris::instance().gate("inspect:/games/slow.nes");
    engine->openFile(QStringLiteral("/games/slow.nes"), 16, false, false);
    ASSERT_TRUE(engine->isBusy());
    // Read after the file was requested, so that only an open caused by showing the page could
    // change it.
    const std::uint64_t opens = engine->openGeneration();
    model->appear(nullptr);
    EXPECT_EQ(engine->openGeneration(), opens);
}

TEST_F(ConsolesWorkspaceModelTest, PlayTimeFollowsTheRunningSessionAndItsFile) {
    // The path has a detour and capitals on purpose: the key expected below is the cleaned,
    // lower-case "/games/tetris.gb".
    ScriptedZentaris::instance().file("/Games/../Games/Tetris.GB")->infoJson = sessionInfo("gb", 60, "TETRIS");
    model->appear(nullptr);
    ASSERT_TRUE(playsDemo());
    engine->togglePause();
    EXPECT_EQ(playTimeKey(), "none");
    engine->togglePause();
    EXPECT_EQ(playTimeKey(), "console:gb:Tolvane Demo");
    engine->openFile(QStringLiteral("/Games/../Games/Tetris.GB"), 16, false, false);
    // Waited for because the file opens asynchronously and the demo's key can still be the current
    // one just after the call.
    ASSERT_TRUE(waitFor([&] { return playTimeKey() == "local:/games/tetris.gb"; }));
}

// The verified session follows play: it begins when the demo plays, ends when it pauses and when the page is left,
// so paused time is never sealed as play; a stretch under 30 s is dropped.
TEST_F(ConsolesWorkspaceModelTest, VerifiedSessionsSealOnlyThePlayedStretches) {
    using Sealed = std::vector<std::pair<std::string, std::int64_t>>;
    // Values are seconds. In the first case 10 + 20 + 10 spans 40 s, yet nothing is sealed,
    // because each played stretch is judged alone against the 30 s minimum. In the second the
    // pause splits play into two entries of 40 s, not one of 80 or 100.
    const struct {
        double played;
        double paused;
        double playedAgain;
        Sealed sealed;
    } cases[] = {
        {10, 20, 10, {}},
        {40, 20, 40, {{"console:gb:Tolvane Demo", 40}, {"console:gb:Tolvane Demo", 40}}},
    };
    for (const auto& c : cases) {
        // Both cases share one profile, so entries sealed earlier are counted first and only those
        // added after them are compared.
        const std::size_t before = sealedSessions().size();
        model->appear(nullptr);
        ASSERT_TRUE(playsDemo());
        uptime += c.played;
        engine->togglePause();
        uptime += c.paused;
        engine->togglePause();
        uptime += c.playedAgain;
        model->disappear();
        const Sealed all = sealedSessions();
        EXPECT_EQ(Sealed(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.sealed) << c.played;
    }
}

// A game opened over the running demo publishes its session before its file: neither play time nor the verified
// session is ever kept under the new title with the demo's lack of a file.
TEST_F(ConsolesWorkspaceModelTest, AGameOpenedOverTheDemoIsTrackedUnderItsOwnKeyOnly) {
    ScriptedZentaris::instance().file("/games/Quest.gb")->infoJson = sessionInfo("gb", 60, "QUEST");
    QSignalSpy opened(profile.get(), &gamer::TolvaneProfileManager::verifiedSessionOpened);
    model->appear(nullptr);
    ASSERT_TRUE(playsDemo());
    // Long enough to pass the 30 s minimum, so the demo's stretch must appear as an entry of its
    // own when the game takes over.
    uptime += 40;
    engine->openFile(QStringLiteral("/games/Quest.gb"), 16, false, false);
    ASSERT_TRUE(waitFor([&] { return engine->isRunning() && engine->activeSourcePath() == "/games/Quest.gb"; }));
    // The session may have been opened while the file's open was waited for.
    ASSERT_TRUE(!opened.isEmpty() || opened.wait(10000));
    uptime += 40;
    model->disappear();
    // The play time is read back from disk below, so pending writes have to be flushed first.
    store->playtime()->flushWrites();

    std::vector<std::string> keys;
    for (const auto& [key, record] : launch::loadPlaytime(folder.path() / "Tolvane" / launch::kPlaytimeFile)) {
        keys.push_back(key);
    }
    // Sorted so that the check does not depend on the order in which the file's records come back.
    std::sort(keys.begin(), keys.end());
    // Exactly two keys: a game tracked before its file was known would add a third, such as
    // "console:gb:QUEST".
    EXPECT_EQ(keys, (std::vector<std::string>{"console:gb:Tolvane Demo", "local:/games/quest.gb"}));
    EXPECT_EQ(sealedSessions(), (std::vector<std::pair<std::string, std::int64_t>>{{"console:gb:Tolvane Demo", 40},
                                                                                   {"local:/games/quest.gb", 40}}));
}

TEST_F(ConsolesWorkspaceModelTest, CardsPlayDemosOpenGamesOrLeadToTheDownloads) {
    engine->setCatalog(emulation::decodeCatalogPayload(kCatalogue));
    QSignalSpy panel(model.get(), &ConsolesWorkspaceModel::gamePanelRequested);
    model->activateCard(QStringLiteral("snes"));
    EXPECT_EQ(panel.count(), 1) << "a ready system asks for a game file";

    model->activateCard(QStringLiteral("gbc"));
    // Only the session the engine ends up with shows the mapping: the card says gbc, the demo that
    // plays is gb.
    ASSERT_TRUE(playsDemo());
    EXPECT_EQ(engine->sessionInfo()->system_id, "gb") << "the colour card plays the Game Boy demo";

    model->activateCard(QStringLiteral("ps3"));
    // The filter takes the full catalogue name, while the banner below uses the shorter
    // "PlayStation 3".
    EXPECT_EQ(model->filterText(), "Sony PlayStation 3");
    EXPECT_EQ(model->activeTab(), "downloads");
    EXPECT_EQ(engine->statusBanner(), "Showing in-app download options for PlayStation 3.");
    // Still one, so neither the demo card nor the card without a core asked for a game file.
    EXPECT_EQ(panel.count(), 1);

    const QVariantList sections = model->gridSections();
    ASSERT_EQ(sections.size(), 1) << "the filter now names the console";
    EXPECT_EQ(sections[0].toMap().value("family").toString(), "PlayStation");
    model->setFilterText(QString());
    // With the filter cleared both families return: three Nintendo cards and one PlayStation card.
    ASSERT_EQ(model->gridSections().size(), 2);
    const QVariantList cards = model->gridSections()[0].toMap().value("cards").toList();
    ASSERT_EQ(cards.size(), 3);
    // The bracketed part of "Snes9x (SNES)" is dropped and the version "1.62" is added.
    EXPECT_EQ(cards[2].toMap().value("subtitle").toString(), "Snes9x 1.62");
    EXPECT_EQ(cards[2].toMap().value("actionWord").toString(), "Open ROM");
    model->setOnlyReadyConsoles(true);
    EXPECT_EQ(model->gridSections().size(), 1) << "PlayStation 3 is not ready";
    // The three are gb, gbc and snes.
    EXPECT_EQ(model->readyPillText(), "Ready (3)");
}

TEST_F(ConsolesWorkspaceModelTest, DropsAndChoosersHandTheFileToTheHostAndCoresTurnToTheRegistry) {
    // A drop with no local file in it is refused.
    EXPECT_FALSE(model->handleDrop({QUrl(QStringLiteral("https://example.org/game.gb"))}));
    // One local file is enough for the drop to be accepted; the web address ahead of it is passed
    // over.
    EXPECT_TRUE(model->handleDrop({QUrl(QStringLiteral("https://example.org/x")), QUrl::fromLocalFile("/a/first.gb"),
                                   QUrl::fromLocalFile("/a/second.gb"), QUrl::fromLocalFile("/a/third.gb")}));
    EXPECT_EQ(engine->lastInspectedPath(), "/a/first.gb") << "one drop opens the first file";
    EXPECT_EQ(model->activeTab(), "consoles");

    model->openChosenGame(QUrl::fromLocalFile(folder.path().string().c_str() + QStringLiteral("/core_libretro.so")));
    EXPECT_EQ(model->activeTab(), "consoles") << "the game chooser keeps the tab";
    // The same kind of library turns to the registry when dropped, though not when picked as a
    // game, and its suffix is matched whatever the case.
    EXPECT_TRUE(model->handleDrop({QUrl::fromLocalFile("/a/Core_Libretro.SO")}));
    EXPECT_EQ(model->activeTab(), "cores");
    // Back to the first tab, so that the next check proves a change instead of finding "cores"
    // already selected.
    model->setActiveTab(QStringLiteral("consoles"));
    model->installChosenCore(QUrl::fromLocalFile("/a/Emulator.APPIMAGE"));
    EXPECT_EQ(model->activeTab(), "cores");
}

// The views ease a tab in only when the user picked it: a tab pressed or Get Engine, never the registry the page
// turns to after taking a core in.
TEST_F(ConsolesWorkspaceModelTest, OnlyATabTheUserPicksIsAnimated) {
    engine->setCatalog(emulation::decodeCatalogPayload(kCatalogue));
    QSignalSpy told(model.get(), &ConsolesWorkspaceModel::tabChangeAnimatedChanged);
    // Recorded inside the tab's change signal, because a view reads the flag at that moment;
    // reading it after the call would not show that it was set in time.
    bool animatedWhenChanged = false;
    QObject::connect(model.get(), &ConsolesWorkspaceModel::activeTabChanged, model.get(),
                     [&] { animatedWhenChanged = model->tabChangeAnimated(); });

    EXPECT_FALSE(model->tabChangeAnimated());
    model->setActiveTab(QStringLiteral("inspector"));
    EXPECT_TRUE(animatedWhenChanged) << "a pressed tab, known as animated before the tab changes";
    ASSERT_TRUE(model->handleDrop({QUrl::fromLocalFile("/a/core_libretro.so")}));
    EXPECT_EQ(model->activeTab(), "cores");
    EXPECT_FALSE(animatedWhenChanged) << "a dropped core";
    model->activateCard(QStringLiteral("ps3"));
    EXPECT_EQ(model->activeTab(), "downloads");
    EXPECT_TRUE(animatedWhenChanged) << "Get Engine";
    model->installChosenCore(QUrl::fromLocalFile("/a/core_libretro.so"));
    EXPECT_FALSE(animatedWhenChanged) << "a chosen core";
    // Starting from false, the flag goes true for the pressed tab, false for the dropped core,
    // true for the card and false for the chosen core.
    EXPECT_EQ(told.count(), 4) << "told at each flip";
}

TEST_F(ConsolesWorkspaceModelTest, HeaderShowsThePillOnTheConsolesTabAndTheFilterOutsideTheInspector) {
    const struct {
        const char* tab;
        bool pill;
        bool filter;
    } cases[] = {
        {"consoles", true, true}, {"cores", false, true}, {"inspector", false, false}, {"downloads", false, true}};
    for (const auto& c : cases) {
        model->setActiveTab(QString::fromLatin1(c.tab));
        EXPECT_EQ(model->activeTab(), c.tab);
        EXPECT_EQ(model->showsReadyPill(), c.pill) << c.tab;
        EXPECT_EQ(model->showsFilterField(), c.filter) << c.tab;
    }
    // Text that is not an id is ignored, so the tab stays at "downloads", where the loop above
    // ended.
    model->setActiveTab(QStringLiteral("33 Consoles"));
    EXPECT_EQ(model->activeTab(), "downloads") << "only a tab's id selects it";
}

// A page kept while its section is away returns to what a new page starts from, whatever the user changed.
TEST_F(ConsolesWorkspaceModelTest, ReturningToStartRestoresTheStartingViewState) {
    // An untouched second model over the same store supplies the expected values, so the test
    // follows the defaults if they change.
    const std::unique_ptr<ConsolesWorkspaceModel> made = makeConsolesWorkspaceModel(*store);
    const ConsolesWorkspaceModel& fresh = *made;
    // The last tab picked: another than the first, or the first again, which the user's pick left eased.
    const std::vector<std::vector<const char*>> pickings = {{"downloads"}, {"downloads", "consoles"}};
    // The second picking ends on the tab a new page starts with, so no tab change is left to make,
    // and the animated flag must still be cleared.
    for (const auto& picked : pickings) {
        for (const char* tab : picked) model->setActiveTab(QString::fromLatin1(tab));
        const char* tab = picked.back();
        model->setFilterText(QStringLiteral("boy"));
        model->setOnlyReadyConsoles(true);
        model->returnToStart();
        EXPECT_EQ(model->activeTab(), fresh.activeTab()) << tab;
        EXPECT_EQ(model->tabChangeAnimated(), fresh.tabChangeAnimated()) << tab;
        EXPECT_EQ(model->filterText(), fresh.filterText()) << tab;
        EXPECT_EQ(model->onlyReadyConsoles(), fresh.onlyReadyConsoles()) << tab;
    }
}

}  // namespace
}  // namespace tolvane::app::consoles
