/*
 * Drives a whole ZentarisEngine on the scripted library and checks what it shows: banner, session
 * information, running state, frames, snapshots and catalogues. Most commands return before their
 * work is done, so tests wait for a state to appear. To fix the order of a race, a test closes a
 * gate inside the library, gives the next command and then opens the gate. Snapshots pass through
 * one shared queue into files named after the game's key, which the tests read directly. Checks
 * that nothing happened first let the queue, the events and the emulation thread run through.
 */
#include "app/emulation/ZentarisEngine.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "app/emulation/SaveStateFiles.h"
#include "app/paths/Paths.h"
#include "app/threads/SerialWriter.h"
#include "tests/app/emulation/ScriptedZentaris.h"

namespace tolvane::app::emulation {
namespace {

using testing::ScriptedSession;
using testing::ScriptedZentaris;
using testing::waitFor;

// Holds one engine per test together with the script behind it. The members' order matters:
// `script` is initialised first, so the library is reset before the engine is built on it.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : script(ScriptedZentaris::reset()) {
        // Files left by an earlier test would give a game with the same path a snapshot it never
        // made.
        std::filesystem::remove_all(Paths::zentarisSaveStates());
        // Connected in the constructor body, when both `engine` and `banners` exist. The list
        // keeps banners that are replaced at once, which a look at the current banner would miss.
        QObject::connect(&engine, &ZentarisEngine::statusBannerChanged,
                         [this] { banners.push_back(engine.statusBanner()); });
    }

    // Runs before the members are destroyed. The engine waits for its running library calls when
    // it goes, so a gate still closed after a failed check would hang the test there.
    ~EngineTest() override { script.openAllGates(); }

    static ZentarisEngineSetup setup() {
        ZentarisEngineSetup scripted;
        scripted.library = &ScriptedZentaris::library();
        // With no catalogue loaded at the start, a test sees just the catalogues it sets or asks
        // for itself, and its signal counts begin at zero.
        scripted.loadCatalogAtStart = false;
        return scripted;
    }

    // The title is what tells the sessions apart later, through shows(), so games used in one test
    // need different titles.
    std::shared_ptr<ScriptedSession> game(const std::string& path, const std::string& title) {
        auto session = script.file(path);
        session->infoJson = testing::sessionInfo("nes", 60, title);
        return session;
    }

    bool shows(const std::string& title) { return engine.sessionInfo() && engine.sessionInfo()->title == title; }

    // ASSERT_TRUE leaves this helper alone, not the test that called it; after a failed wait the
    // test still runs on to its own checks.
    void play(const std::shared_ptr<ScriptedSession>& session, const std::string& title) {
        engine.openFile(QString::fromStdString(session->name), 16, false, false);
        ASSERT_TRUE(waitFor([&] { return shows(title); }));
    }

    // Starts opening `session` and holds the open inside the library until the test opens its gate.
    void openHeld(const std::shared_ptr<ScriptedSession>& session) {
        // The gate must be closed before the open starts, or the open could slip through. Waiting
        // for entered() then makes sure that the next command really arrives while the library
        // call is running.
        script.gate(session->name);
        engine.openFile(QString::fromStdString(session->name), 16, false, false);
        ASSERT_TRUE(waitFor([&] { return script.entered(session->name); }));
    }

    // Builds the key as "rom:" plus the normalised path, for example "rom:/games/a.nes". It has to
    // match the key the engine uses, or the file checks would look at the wrong name. Normalising
    // works on the text alone, so the game need not exist on disk.
    static std::filesystem::path fileOf(const std::string& path) {
        return saveStateFile("rom:" + std::filesystem::path(path).lexically_normal().string());
    }

    ScriptedZentaris& script;
    ZentarisEngine engine{setup()};
    std::vector<QString> banners;
};

TEST(CatalogCachesTest, TheFirstAvailableCoreRunsASystemAndOnlyListedSystemsCountAsReady) {
    ZentCatalogPayload catalog;
    catalog.systems = {{"nes", "NES", "Nintendo", ""}, {"gb", "Game Boy", "Nintendo", ""}, {"ps1", "PS1", "Sony", ""}};
    // Three cores list "nes". The first is not available, so the next in order takes it, and the
    // third gets "gb" alone.
    catalog.cores = {
        {.id = "off", .systems = {"nes"}, .available_now = false},
        {.id = "first", .systems = {"nes", "gba"}, .available_now = true},
        {.id = "second", .systems = {"nes", "gb"}, .available_now = true},
        {.id = "empty", .systems = {}, .available_now = true},
    };
    const CatalogCaches caches = CatalogCaches::of(catalog);
    // "empty" counts as a ready core although it runs no system, which makes three.
    EXPECT_EQ(caches.readyCoresCount, 3);
    EXPECT_EQ(caches.activeCoreBySystemID.at("nes").id, "first");
    EXPECT_EQ(caches.activeCoreBySystemID.at("gb").id, "second");
    EXPECT_EQ(caches.availableSystemIDs, (std::set<std::string>{"nes", "gba", "gb"}));
    EXPECT_EQ(caches.readySystemsCount, 2) << "gba is available but not in the catalogue's systems";

    // No catalogue at all gives empty caches, not an error.
    const CatalogCaches none = CatalogCaches::of(std::nullopt);
    EXPECT_EQ(none.readyCoresCount, 0);
    EXPECT_EQ(none.readySystemsCount, 0);
    EXPECT_TRUE(none.availableSystemIDs.empty());
}

// A library call still running when the engine goes would run on into the process's exit and use the
// library's state while the exit tears it down.
TEST(EngineLifetimeTest, TheEngineWaitsForItsRunningLibraryCallsWhenItGoes) {
    using namespace std::chrono_literals;
    ScriptedZentaris::reset();
    // The library table holds plain function pointers, so the lambda below can capture nothing and
    // the flags have to be static.
    static std::atomic<bool> entered{false};
    static std::atomic<bool> released{false};
    static std::atomic<bool> finished{false};
    ZentarisLibrary slow = ScriptedZentaris::table();
    slow.inspect_and_plan_json = [](const char*, uint32_t, bool) -> char* {
        entered = true;
        while (!released) std::this_thread::sleep_for(1ms);
        // The extra 50 ms keep the call running after its release. An engine that did not wait
        // would be gone before `finished` is set, and the check would catch it.
        std::this_thread::sleep_for(50ms);
        finished = true;
        return nullptr;
    };
    ZentarisEngineSetup setup;
    // The setup points at the local table, which is declared before the engine and so outlives it.
    setup.library = &slow;
    setup.loadCatalogAtStart = false;
    auto engine = std::make_unique<ZentarisEngine>(setup);
    engine->openFile(QStringLiteral("/games/slow.nes"), 16, false, false);
    ASSERT_TRUE(waitFor([] { return entered.load(); }));
    // The release has to come from another thread, because engine.reset() blocks this one until
    // the call has ended.
    std::thread releaser([] {
        std::this_thread::sleep_for(100ms);
        released = true;
    });
    engine.reset();
    EXPECT_TRUE(finished) << "the engine went while its inspection still ran";
    releaser.join();
}

TEST_F(EngineTest, AGameIsAskedAboutOnceAndOpensFromThePlansEntry) {
    auto entry = game("/games/Five/eboot.bin", "Five");
    // The inspection reports an error, yet the game opens: the plan decides, and the error is just
    // kept for display.
    script.inspectJson = R"({"error":"Is a directory"})";
    script.planJson = R"({"system_id":"ps5","launch_route_code":1,"launch_route":"tier1_builtin",)"
                      R"("boot_entry_path":"/games/Five/eboot.bin"})";
    engine.openFile("/games/Five", 16, false, false);
    ASSERT_TRUE(waitFor([&] { return shows("Five"); }));
    {
        std::lock_guard lock(script.mutex);
        // One entry means that inspection and plan came from a single question to the library. The
        // lock is needed because library calls record into these lists from other threads.
        EXPECT_EQ(script.queriedPaths, std::vector<std::string>{"/games/Five"});
        EXPECT_EQ(script.openCalls, std::vector<std::string>{"/games/Five/eboot.bin"});
    }
    ASSERT_TRUE(engine.lastInspection());
    EXPECT_EQ(engine.lastInspection()->error, "Is a directory");
    ASSERT_TRUE(engine.lastBootloaderPlan());
    EXPECT_EQ(engine.lastBootloaderPlan()->route, ZentLaunchRoute::BuiltIn);
}

// The host follows the route's number; the token beside it is only shown.
TEST_F(EngineTest, ThePlansRouteNumberDecidesTheBoot) {
    auto locked = game("/games/locked.iso", "Locked");
    // Number and token contradict each other here and, the other way round, in the second half: 5
    // with a built-in token is blocked, while 1 with a blocked token boots.
    script.planJson = R"({"launch_route_code":5,"launch_route":"tier1_builtin","boot_notes":"Locked disc."})";
    engine.openFile("/games/locked.iso", 16, false, false);
    ASSERT_TRUE(waitFor([&] { return engine.statusBanner() == "Locked disc."; }));
    EXPECT_FALSE(script.entered("/games/locked.iso")) << "a blocked game is not opened";

    auto open = game("/games/open.iso", "Open");
    script.planJson = R"({"launch_route_code":1,"launch_route":"blocked_encrypted_drm","boot_notes":"Locked disc."})";
    engine.openFile("/games/open.iso", 16, false, false);
    ASSERT_TRUE(waitFor([&] { return shows("Open"); }));
}

TEST_F(EngineTest, AnOpenOvertakenByARefusedOneLeavesNoSessionRunning) {
    auto shown = game("/games/shown.nes", "Shown");
    play(shown, "Shown");
    auto first = game("/games/first.nes", "First");
    openHeld(first);

    script.planJson = R"({"launch_route_code":5,"launch_route":"blocked_encrypted_drm","boot_notes":"Locked disc."})";
    engine.openFile("/games/locked.iso", 16, false, false);
    ASSERT_TRUE(waitFor([&] { return engine.statusBanner() == "Locked disc."; }));
    // The newest request has been answered, so the engine is not busy, although the overtaken open
    // is still held in the library.
    EXPECT_FALSE(engine.isBusy());

    script.openGate(first->name);
    // The overtaken open does attach its session once the gate opens; since nobody wants it any
    // more, it has to be closed again.
    ASSERT_TRUE(waitFor([&] { return first->closes == 1; })) << "the unseen session must not play on";
    // The game on show was closed by the open that followed it, so after the refusal there is
    // nothing to go back to and the stage must be emptied.
    EXPECT_EQ(shown->closes, 1);
    ASSERT_TRUE(waitFor([&] { return !engine.sessionInfo(); })) << "the stage shows no closed session";
    EXPECT_FALSE(engine.isRunning());
    EXPECT_FALSE(engine.hasRenderedFrame());
    EXPECT_TRUE(engine.frameSink()->latestFrame().isNull());
}

TEST_F(EngineTest, AStageClosedByAnOvertakenOpenIsClearedWhenTheNewerOpenIsRefused) {
    auto shown = game("/games/shown.nes", "Shown");
    play(shown, "Shown");
    auto first = game("/games/first.nes", "First");
    openHeld(first);

    script.planJson = R"({"launch_route_code":5,"launch_route":"blocked_encrypted_drm","boot_notes":"Locked disc."})";
    // This gate holds the inspection and not the open, so the overtaken open finishes while the
    // fate of the newer request is still unknown. That is the reverse of the order in the test
    // before.
    script.gate("inspect:/games/locked.iso");
    engine.openFile("/games/locked.iso", 16, false, false);
    script.openGate(first->name);
    ASSERT_TRUE(waitFor([&] { return first->closes == 1; }));
    // Delivers what the overtaken open has posted, so that a stage cleared too early would show in
    // the next check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shows("Shown")) << "the newer open may still replace the stage";

    script.openGate("inspect:/games/locked.iso");
    ASSERT_TRUE(waitFor([&] { return engine.statusBanner() == "Locked disc."; }));
    // The refusal is the point at which it becomes certain that no session will replace the closed
    // one, so the clearing happens here.
    EXPECT_FALSE(engine.sessionInfo()) << "nothing runs, so nothing is shown as running";
    EXPECT_FALSE(engine.isRunning());
    EXPECT_TRUE(engine.frameSink()->latestFrame().isNull());
}

TEST_F(EngineTest, AnOpenOvertakenByAPendingOneLeavesTheStageToTheNewerOpen) {
    auto shown = game("/games/shown.nes", "Shown");
    play(shown, "Shown");
    auto first = game("/games/first.nes", "First");
    auto second = game("/games/second.nes", "Second");
    openHeld(first);
    // Both opens are held, so the first can end while the second is pending and the state in
    // between can be looked at.
    script.gate(second->name);
    engine.openFile(QString::fromStdString(second->name), 16, false, false);
    script.openGate(first->name);
    ASSERT_TRUE(waitFor([&] { return first->closes == 1; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shows("Shown")) << "the newer open is still on its way";
    // Busy belongs to the newest request; the end of the overtaken one must not clear it.
    EXPECT_TRUE(engine.isBusy());
    script.openGate(second->name);
    ASSERT_TRUE(waitFor([&] { return shows("Second"); }));
    EXPECT_TRUE(engine.isRunning());
}

TEST_F(EngineTest, ASnapshotTakenAfterAGameSwitchIsKeptUnderTheNewGamesKeyOnly) {
    auto first = game("/games/a.nes", "A");
    // Different lengths and fill bytes make it plain whose snapshot ended up in a file.
    first->state = std::vector<std::uint8_t>(100, 0xAA);
    auto second = game("/games/b.nes", "B");
    second->state = std::vector<std::uint8_t>(200, 0xBB);
    play(first, "A");

    // From here on the engine still shows A while the worker is inside the open of B, which is the
    // gap this test is about.
    openHeld(second);
    engine.saveState();  // meant for A, but the worker will have switched to B when it runs
    script.openGate(second->name);
    ASSERT_TRUE(waitFor([&] { return shows("B") && engine.hasSaveState(); }));
    // A separate wait, because the snapshot is known in memory before its file has been written.
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(fileOf(second->name)); }));

    EXPECT_FALSE(std::filesystem::exists(fileOf(first->name))) << "B's bytes must never land in A's file";
    EXPECT_EQ(readSnapshotFile(fileOf(second->name)), second->state);
}

TEST_F(EngineTest, ALoadMeantForAnotherSessionIsRefused) {
    auto first = game("/games/c.nes", "C");
    auto second = game("/games/d.nes", "D");
    play(first, "C");
    engine.saveState();
    ASSERT_TRUE(waitFor([&] { return engine.hasSaveState(); }));

    openHeld(second);
    engine.loadState();  // C's snapshot, but D will be attached when it runs
    script.openGate(second->name);
    ASSERT_TRUE(waitFor([&] { return engine.statusBanner() == "Failed to load saved state."; }));
    // The refusal comes before the library is asked to load, so D's state is untouched.
    EXPECT_EQ(second->loads, 0);
}

TEST_F(EngineTest, SavingShowsTheSizeAtOnceAndTheDiskNoteAfterTheWrite) {
    auto session = game("/games/sized.nes", "Sized");
    // 16384 bytes divided by 1024 give the 16.0 KB in the banner.
    session->state = std::vector<std::uint8_t>(16384, 7);
    play(session, "Sized");
    // Drops the banners of the start, so the count below covers the save alone.
    banners.clear();
    engine.saveState();
    ASSERT_TRUE(waitFor([&] { return engine.statusBanner() == "Saved snapshot (16.0 KB · saved to disk)."; }));
    // Exactly two: the size as soon as the snapshot is in memory, then the same text with the disk
    // note once the write is done.
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0], "Saved snapshot (16.0 KB).");
    EXPECT_EQ(readSnapshotFile(fileOf(session->name)), session->state);

    // A core that cannot save leaves the earlier snapshot in memory and on disk.
    session->state.clear();
    engine.saveState();
    ASSERT_TRUE(waitFor([&] { return engine.statusBanner() == "Save state not supported by this core."; }));
    EXPECT_TRUE(engine.hasSaveState());
    EXPECT_EQ(readSnapshotFile(fileOf(session->name))->size(), 16384u);

    engine.loadState();
    ASSERT_TRUE(waitFor([&] { return engine.statusBanner() == "Restored saved state."; }));
    // The load after the failed save uses the earlier snapshot, so a failure must not clear what
    // is held.
    EXPECT_EQ(session->loads, 1);
}

// Holds the snapshot queue until released (or the test ends), so what waits behind it can be watched.
class HeldSnapshotQueue {
public:
    HeldSnapshotQueue() {
        // The job waits on a shared future, which can be copied along with the lambda. As the
        // queue works in series, everything submitted later stays behind it.
        saveStateQueue().submit([held = released_.get_future().share()] { held.wait(); });
    }
    ~HeldSnapshotQueue() { release(); }
    void release() {
        // A second set_value would throw, and the destructor calls release() again after a test
        // has done so; the flag makes the repeat harmless.
        if (!done_) released_.set_value();
        done_ = true;
    }

private:
    std::promise<void> released_;
    bool done_ = false;
};

TEST_F(EngineTest, ALoadBeforeTheSnapshotIsKnownReadsTheGamesFileOnTheSnapshotQueue) {
    auto session = game("/games/ondemand.nes", "OnDemand");
    const std::vector<std::uint8_t> earlier(64, 0x5A);
    // Written directly and before the queue is held, so the file is there while the engine does
    // not yet know of it.
    ASSERT_TRUE(writeSnapshotFile(fileOf(session->name), earlier));
    HeldSnapshotQueue held;  // the attach's own read of the file has not run either
    play(session, "OnDemand");
    EXPECT_FALSE(engine.hasSaveState());
    engine.loadState();
    engine.worker().audioFacts();  // every job the load could have queued on the emulation thread has run
    EXPECT_EQ(session->loads, 0) << "no file is read on the GUI thread";

    held.release();
    ASSERT_TRUE(waitFor([&] { return engine.statusBanner() == "Restored saved state."; }));
    EXPECT_EQ(session->loads, 1);
    // The bytes came from the file, as no save was made in this session.
    EXPECT_EQ(session->loadedState, earlier);
}

TEST_F(EngineTest, ALoadWithNoSnapshotInMemoryOrOnDiskDoesNothing) {
    auto session = game("/games/nothing.nes", "Nothing");
    play(session, "Nothing");
    banners.clear();
    engine.loadState();
    // The order of the three steps follows the path of a load: the queue reads the file, the event
    // loop takes the answer, and the emulation thread would run the load. Waiting in another order
    // could check before a wrong load had happened.
    saveStateQueue().drain();
    QCoreApplication::processEvents();
    engine.worker().audioFacts();
    EXPECT_EQ(session->loads, 0);
    EXPECT_TRUE(banners.empty());
}

// A close that hangs in the core is waited for at quit for 2.5 s at most: the application still ends.
TEST_F(EngineTest, QuittingWaitsForAHungCloseAtMostTwoAndAHalfSeconds) {
    auto session = game("/games/hung.nes", "Hung");
    // The close hangs until the test lets it go, so no sleep has to be tuned against the timeout.
    std::promise<void> unblock;
    std::atomic<bool> closeEnded{false};
    session->onClose = [held = unblock.get_future().share(), &closeEnded] {
        held.wait();
        closeEnded = true;
    };
    play(session, "Hung");
    const auto start = std::chrono::steady_clock::now();
    // Emits the application's quit signal without ending the application. The direct connection
    // returns after the connected slots have run, which makes the time measurable.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(session->closes, 1) << "the quit closes the session";
    EXPECT_FALSE(closeEnded) << "the quit returned while the core still hung in its close";
    EXPECT_GE(waited, 2.4) << "the close was given its time";
    // The close has to end before the test does, because it writes to a local flag through a
    // reference.
    unblock.set_value();
    ASSERT_TRUE(waitFor([&] { return closeEnded.load(); }));
}

TEST(SaveStateFilesTest, NamesAndSizes) {
    // Pins the file name for a key. Deriving it in another way would leave snapshots already on
    // disk unfound.
    EXPECT_EQ(saveStateFileName("demo:gb"), "05b7cdc3f3eb5f7fdd03e44ca72577e1.state");
    EXPECT_EQ(snapshotSizeText(16384), "16.0 KB");
    EXPECT_EQ(snapshotSizeText(1536), "1.5 KB");
    // 100 / 1024 is 0.098, shown with one decimal as 0.1.
    EXPECT_EQ(snapshotSizeText(100), "0.1 KB");
    EXPECT_EQ(saveStateFile("demo:gb").parent_path(), Paths::zentaris() / "SaveStates");
}

TEST_F(EngineTest, AFailedOpenClearsTheStageAndExplainsItself) {
    auto shown = game("/games/shown2.nes", "Shown");
    play(shown, "Shown");
    // The library gives no reason, so the engine has to fall back on its own text with the file's
    // name.
    script.refuse("/games/broken.bin", "");
    engine.openFile("/games/broken.bin", 16, false, false);
    ASSERT_TRUE(waitFor([&] { return !engine.sessionInfo(); }));
    EXPECT_EQ(engine.statusBanner(), "Inspected broken.bin — install its matching core or native engine to boot.");
    EXPECT_FALSE(engine.isRunning());

    script.planJson =
        R"({"launch_route_code":4,"launch_route":"engine_install_required","system_name":"PlayStation 3","engine_name":"RPCS3"})";
    engine.openFile("/games/broken.bin", 16, false, false);
    // Waits for the start of the text and then compares the whole, so a wrong ending shows as a
    // readable difference and not as a timeout.
    ASSERT_TRUE(waitFor([&] { return engine.statusBanner().startsWith("PlayStation 3 resolved"); }));
    EXPECT_EQ(engine.statusBanner(),
              "PlayStation 3 resolved (broken.bin) — install RPCS3 via Install Engines to boot.");
}

TEST_F(EngineTest, PausingForTheBackgroundAndResumingFollowTheStageState) {
    auto session = game("/games/paused.nes", "Paused");
    play(session, "Paused");
    // Created after play(), so the change to running at the start is not counted.
    QSignalSpy runningChanges(&engine, &ZentarisEngine::isRunningChanged);
    engine.startLoop();
    EXPECT_EQ(runningChanges.count(), 0) << "a property is announced only when it changes";
    engine.setKeyButton(PadButton::Start, true);
    EXPECT_EQ(engine.padState().buttons & PadButton::Start, PadButton::Start);
    engine.pauseForBackground();
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(runningChanges.count(), 1);
    EXPECT_EQ(engine.padState().buttons, 0) << "no key stays held while the page is away";
    // The pause for the background leaves a mark that the game was running, and the resume acts on
    // it.
    engine.resumeFromBackgroundIfNeeded();
    EXPECT_TRUE(engine.isRunning());
    // The user's own pause comes first here, so the background pause finds a stopped game and the
    // resume must leave it stopped.
    engine.togglePause();
    engine.pauseForBackground();  // stopped: no mark
    engine.resumeFromBackgroundIfNeeded();
    EXPECT_FALSE(engine.isRunning());
}

TEST_F(EngineTest, TheShowcaseShowsTheGameBoyDemoWithTheCatalogueCounts) {
    auto demo = script.demo("gb");
    demo->infoJson = R"({"core_id":"zentaris-builtin-gameboy","system_id":"gb","system_name":"Game Boy",)"
                     R"("title":"Demo","width":4,"height":2,"fps":59.7,"frames":36})";
    script.catalogJson =
        R"({"engine":"Zentaris Core","version":"1","total_systems":2,"total_registered_cores":2,)"
        R"("systems":[{"id":"gb","name":"Game Boy","family":"Nintendo","recommended_core":"x"},)"
        R"({"id":"nes","name":"NES","family":"Nintendo","recommended_core":"x"}],)"
        R"("cores":[{"id":"a","name":"A","version":"1","tier":"Built-in","systems":["gb"],"extensions":[],)"
        R"("available_now":true,"path":null,"source_repo":""},{"id":"b","name":"B","version":"1","tier":"Built-in",)"
        R"("systems":["nes"],"extensions":[],"available_now":true,"path":null,"source_repo":""}]})";
    const auto downloads = std::filesystem::path(std::getenv("HOME")) / "Downloads";
    std::filesystem::create_directories(downloads);
    script.scanJson = R"({"root":"/d","count":1,"items":[{"path":"/d/g.nes","boot_entry_path":"/d/g.nes",)"
                      R"("metadata_path":null,"system_id":"nes","system_name":"NES","family":"Nintendo",)"
                      R"("recommended_core":"x","title":"G","game_id":"","region":"","format":"","layout":"",)"
                      R"("file_size_bytes":1,"is_directory":false,"detected_by_magic":true,"encryption_state":"",)"
                      R"("encryption_label":"","boot_notes":""}]})";
    // The checks below follow without waiting, because this call returns with the scan, the
    // catalogue and the demo in place.
    engine.prepareShowcaseFrame();
    std::filesystem::remove_all(downloads);
    EXPECT_EQ(engine.lastScanSummary(), "Found 1 console game in Downloads.");
    EXPECT_EQ(engine.lastInspectedPath(), "/d/g.nes");
    // Both cores are available and each runs one of the two listed systems, which gives the two
    // counts.
    EXPECT_EQ(engine.statusBanner(), "Zovavov · Built-In Game Boy · 2 active cores · 2 consoles ready");
    EXPECT_TRUE(engine.isRunning());
    EXPECT_TRUE(engine.hasRenderedFrame());
    EXPECT_GE(demo->steps, 36);
    // No game file: a save stays in memory.
    engine.saveState();
    ASSERT_TRUE(waitFor([&] { return engine.hasSaveState(); }));
    // The fixture removed this folder before the test, so it would be there again if the save had
    // gone to disk.
    EXPECT_FALSE(std::filesystem::exists(Paths::zentarisSaveStates()));
}

TEST_F(EngineTest, EachCatalogueIsAnnouncedOnlyWhenItChanged) {
    ZentCatalogPayload cores;
    cores.systems = {{"gb", "Game Boy", "Nintendo", "a"}, {"nes", "NES", "Nintendo", "b"}};
    cores.cores = {{"a", "A", "1", "Built-in", {"gb"}, {}, true, std::nullopt, ""},
                   {"b", "B", "1", "Built-in", {"nes"}, {}, true, std::nullopt, ""}};
    ZentDownloadCatalogPayload downloads;
    ZentDownloadEntry snes{};
    snes.id = "snes";
    snes.name = "Snes9x";
    snes.download_kind = "libretro_core";
    downloads.entries = {snes};
    // The two catalogues have separate signals, so setting one must not announce the other.
    QSignalSpy coresAnnounced(&engine, &ZentarisEngine::catalogChanged);
    QSignalSpy downloadsAnnounced(&engine, &ZentarisEngine::downloadCatalogChanged);

    engine.setCatalog(cores);
    engine.setDownloadCatalog(downloads);
    EXPECT_EQ(coresAnnounced.count(), 1);
    EXPECT_EQ(downloadsAnnounced.count(), 1);
    EXPECT_EQ(engine.readyCoresCount(), 2);

    // A rescan that finds the same cores and entries.
    engine.setCatalog(ZentCatalogPayload(cores));
    engine.setDownloadCatalog(ZentDownloadCatalogPayload(downloads));
    EXPECT_EQ(coresAnnounced.count(), 1);
    EXPECT_EQ(downloadsAnnounced.count(), 1);

    // One core gone from the disk, one entry installed.
    cores.cores[1].available_now = false;
    downloads.entries[0].installed = true;
    engine.setCatalog(cores);
    engine.setDownloadCatalog(downloads);
    EXPECT_EQ(coresAnnounced.count(), 2);
    EXPECT_EQ(downloadsAnnounced.count(), 2);
    EXPECT_EQ(engine.readyCoresCount(), 1) << "what is derived from the catalogue follows it";
    ASSERT_TRUE(engine.downloadCatalog());
    EXPECT_TRUE(engine.downloadCatalog()->entries[0].installed);

    // Losing the catalogue is a change too, and the counts derived from it fall back to zero.
    engine.setCatalog(std::nullopt);
    EXPECT_EQ(coresAnnounced.count(), 3);
    EXPECT_EQ(engine.readyCoresCount(), 0);
}

TEST_F(EngineTest, AnOvertakenDemoPublishesNothing) {
    auto demo = script.demo("nes");
    demo->infoJson = testing::sessionInfo("nes", 60, "Demo");
    auto session = game("/games/after.nes", "After");
    // The file is requested straight after the demo, with no wait between them, so the demo is
    // overtaken before the engine can show it.
    engine.openDemo("nes", true);
    engine.openFile(QString::fromStdString(session->name), 16, false, false);
    ASSERT_TRUE(waitFor([&] { return shows("After"); }));
    // The demo's session was opened all the same and must be closed, or it would be left behind
    // the game.
    EXPECT_EQ(demo->closes, 1);
    EXPECT_EQ(engine.activeSourcePath(), QString::fromStdString(session->name));
}

}  // namespace
}  // namespace tolvane::app::emulation
