/*
 * Tests the engines page's model against real files in a temporary bottle tree instead of mocked
 * switches. A test prepares bottles, host and flags, calls make() to build the models from them,
 * acts through the page model, and then compares its pills, chips and buttons with what the
 * bottle's configuration file holds. Graphics writes run on the writer's thread and publish their
 * read-back through the event loop, so settle() has to stand between such a change and its check.
 * The stored settings outlive a fixture, which is why the switch keys are removed both before and
 * after a test.
 */
#include "app/performance/EnginesWorkspaceModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "app/bottlesteam/SteamFolders.h"
#include "app/crossover/BottleSwitches.h"
#include "app/crossover/Bottles.h"
#include "app/crossover/EngineBottles.h"
#include "app/crossover/HUDSettings.h"
#include "app/crossover/SerialBottleWrites.h"
#include "app/engine/AppModel.h"
#include "app/engine/EngineLabel.h"
#include "app/host/MachineFacts.h"
#include "app/launchers/PCLaunchers.h"
#include "app/library/SteamLibrary.h"
#include "app/offline/NetworkMonitor.h"
#include "app/optimize/OptimizerModel.h"
#include "app/settings/Defaults.h"
#include "app/threads/Background.h"
#include "app/threads/SerialWriter.h"
#include "core/patchers/BottleConfigPatcher.h"
#include "core/text/PlatformWording.h"
#include "tests/app/crossover/BottleSwitchKeys.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/crossover/FakeCrossOver.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/performance/PageModelTesting.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

// Passes an expected text through platformWording, so a test compares with what that function
// gives here and not with the literal as typed.
QString worded(const char* text) { return QString::fromStdString(tolvane::text::platformWording(text)); }

namespace fs = std::filesystem;
using patchers::BottleConfigPatcher;
using testing::kBottleSwitchKeys;
using testing::mapTexts;

// The engines page over a fake CrossOver tree (CrossOver's root and its bottles folder both point into a temporary
// folder) and models of its own: the bottles, the switches that write the chosen bottle's configuration off the
// GUI thread, the machine, the launchers, the optimizer and the activity log. What is installed is the test's.
class EnginesWorkspaceModelTest : public ::testing::Test {
protected:
    // Stored settings are shared by the tests of one process: a switch saved by an earlier test
    // would otherwise decide the starting state of this one.
    void SetUp() override {
        for (const std::string_view key : kBottleSwitchKeys) Defaults::removeName(key);
        // Once a toggle has changed, the settings' own start-up write can no longer land after the test's.
        hud.setVisible(true);
        // Setting true and then false forces a change whatever was stored: from false the first
        // call changes it, from true this one does. The counter ends up off in both cases.
        hud.setVisible(false);
        // Together with the counter being off, this is the starting state that the HUD test checks
        // before its first step.
        hud.setCompact(true);
    }
    void TearDown() override {
        // The models go before the keys, because drop() drains the writer and no queued write can
        // then run after the settings have been removed.
        drop();
        for (const std::string_view key : kBottleSwitchKeys) Defaults::removeName(key);
    }

    // A second call starts over with new models over the tree as it is then.
    EnginesWorkspaceModel& make(NetworkMonitor* network = nullptr) {
        // The old models must go first. Assigning the new bottles straight away would destroy the
        // old ones while the old switches and page model still point to them.
        drop();
        bottles = std::make_unique<EngineBottles>();
        // The active bottle is looked up once, here, so a test that wants its bottle active adds
        // it to the tree before calling make().
        bottles->setActiveCrossOverBottle(QString::fromStdString(CrossOverEngine::discoverBottleName()));
        machine = std::make_unique<MachineFacts>();
        // A test that needs another host fills in `host` before make(), as the Intel test does, or
        // gives the machine a new snapshot afterwards, as the virtual machine test does.
        machine->setHostSnapshot(host);
        launchers = std::make_unique<PCLaunchers>();
        appModel = std::make_unique<AppModel>(library, EngineServices{});
        optimizer = std::make_unique<optimize::OptimizerModel>(runtime, library);
        writer = std::make_unique<SerialWriter>();
        // Made after the bottles, the machine, the activity log and the writer: the sources take
        // the bottles' address at once and reach the others through the fixture when called.
        switches = std::make_unique<BottleSwitches>(switchesSources());
        model = std::make_unique<EnginesWorkspaceModel>(EnginesWorkspaceModel::Models{.bottles = *bottles,
                                                                                      .switches = *switches,
                                                                                      .machine = *machine,
                                                                                      .launchers = *launchers,
                                                                                      .optimizer = *optimizer,
                                                                                      .appModel = *appModel,
                                                                                      .network = network},
                                                        facts(), actions());
        return *model;
    }

    // Takes the models down in the reverse of the order in which make() builds them, users before
    // what they use. It may be called when nothing has been made yet, or twice in a row.
    void drop() {
        model.reset();
        // Queued writes were submitted with a reference to the switches, so they must end before
        // the switches go. The writer is null before the first make() and after a drop().
        if (writer) writer->drain();
        switches.reset();
        writer.reset();
        optimizer.reset();
        appModel.reset();
        launchers.reset();
        machine.reset();
        bottles.reset();
    }

    // The paths and the refresh rate are given as functions, not values: a steam.exe added to the
    // tree or a panel rate set after make() is seen the next time a switch asks.
    BottleSwitches::Sources switchesSources() {
        BottleSwitches::Sources sources;
        sources.bottleConfig = [] { return CrossOverEngine::bottleConfigURL(); };
        sources.steamExecutable = [] { return CrossOverEngine::steamExecutable(); };
        sources.hudSettings = &hud;
        sources.bottles = bottles.get();
        sources.panelRefreshHz = [this] { return machine->panelRefreshHz(); };
        // A write runs on the writer and yields the bottle states it read back; `publish` takes
        // those states over. That second half is what settle() waits for with its event
        // processing.
        sources.submitWrite = [this](std::function<BottleStates()> write, std::function<void(BottleStates)> publish) {
            submitBottleWrite(*writer, *switches, std::move(write), std::move(publish));
        };
        sources.note = [this](const QString& line) { appModel->note(line); };
        return sources;
    }

    // The lambdas read the fixture's fields when they are called, so a test may flip whiskyTool or
    // toolkitImported after make() and the model's next answer follows, without a rebuild.
    EnginesFacts facts() {
        return {.wineFacts =
                    [this] {
                        launch::WineFacts given;
                        given.steamInBottle = bottlesteam::existsAt(CrossOverEngine::steamExecutable());
                        given.whiskyTool = whiskyTool;
                        given.toolkitImported = toolkitImported;
                        return given;
                    },
                .crossOverInstalled = [this] { return crossOverInstalled && fs::exists(crossOver.launcher()); },
                .activeEngineLabel = [this] { return activeEngineLabel(*appModel, *bottles); },
                .isImportingToolkit = [] { return false; },
                .isRefreshing = [] { return false; }};
    }

    // Choosing a bottle is recorded in a list for the test to compare. The other actions are left
    // empty, so a test that triggers one of them has to supply it first.
    EnginesActions actions() {
        return {.selectBottle = [this](const QString& bottle) { selectedBottles.append(bottle); },
                .importToolkit = {},
                .openBenchmarkLab = {},
                .openLauncher = {},
                .syncEngines = {}};
    }

    // Reads the file anew on each call, so an expectation sees what is on disk and not what a
    // model remembers.
    std::string configText() const { return readFile(CrossOverEngine::bottleConfigURL()); }
    std::optional<std::string> configValue(const char* key) const {
        return BottleConfigPatcher::value(key, configText());
    }
    static std::string readFile(const fs::path& path) { return tolvane::testing::readFile(path); }

    // Waits until the switches' writes have ended and their read-back has been published.
    void settle() const {
        // The order matters: draining ends the writes, and their results then wait for the event
        // loop. Processing events first could leave the last read-back unpublished when the test
        // goes on to check it.
        writer->drain();
        QCoreApplication::processEvents();
    }

    // Declared ahead of the models, so it is destroyed after them: the profile is cleared before
    // an optimizer can restore it and again once the last optimizer is gone.
    testing::NoStoredProfile noStoredProfile;
    tolvane::testing::TempDir folder;
    testing::FakeCrossOver crossOver;
    testing::BottleTree bottleTree;
    model::HostSnapshot host;
    bool crossOverInstalled = true;
    bool whiskyTool = false;
    bool toolkitImported = false;
    QStringList selectedBottles;
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime =
        std::make_shared<optimize::testing::ScriptedRuntime>();
    // Belongs to the fixture and is not reset by drop(), so a second make() in the same test
    // carries on with the HUD settings as they were left.
    HUDSettings hud{[] { return CrossOverEngine::bottleConfigURL(); }};
    SteamLibrary library;
    // The pointers are declared in the order in which the models depend on each other, so that
    // even plain member destruction removes users first. A new model belongs after those it refers
    // to, and in drop() before them.
    std::unique_ptr<EngineBottles> bottles;
    std::unique_ptr<MachineFacts> machine;
    std::unique_ptr<PCLaunchers> launchers;
    std::unique_ptr<AppModel> appModel;
    std::unique_ptr<optimize::OptimizerModel> optimizer;
    std::unique_ptr<SerialWriter> writer;
    std::unique_ptr<BottleSwitches> switches;
    std::unique_ptr<EnginesWorkspaceModel> model;
};

// There is no settle() in this test: the file is read straight after the setter returns, so a HUD
// switch must have written its keys by then. Moving these writes to the writer's queue would break
// that expectation.
TEST_F(EnginesWorkspaceModelTest, HUDSwitchesWriteTheirVariablesAndTheChipsShowTheFileReadBack) {
    bottleTree.addSteamBottle("Steam");
    EnginesWorkspaceModel& model = make();
    EXPECT_TRUE(model.hudSwitchesEnabled());
    EXPECT_EQ(model.bottlePath(), QString::fromStdString((bottleTree.root() / "Steam").string()));

    // One flip of one switch and the state it must lead to. The steps run over the same file, so
    // each starts from what the one before left; the third finds the scale of 0.35 that the second
    // wrote. Reordering them changes the meaning of the expectations.
    struct Step {
        const char* name;
        bool compactSwitch;  // which switch is flipped
        bool value;
        // Just the listed keys are compared, so a key left out of a step is not claimed to be
        // absent. The logging key stays at 1 in all four steps, also while the counter is off.
        std::vector<std::pair<const char*, std::optional<std::string>>> expected;
        QStringList chips;
    };
    // The switches start as every start of the application leaves them: the counter off, the layout compact.
    const std::vector<Step> steps = {
        {"counter on, compact layout",
         false,
         true,
         {{"MTL_HUD_ENABLED", "1"},
          {"MTL_HUD_LOG_ENABLED", "1"},
          {"MTL_HUD_POSITION_X", "0.98"},
          {"MTL_HUD_POSITION_Y", "0.03"},
          {"MTL_HUD_ALIGNMENT", "top_right"},
          {"MTL_HUD_SCALE", "0.28"},
          {"MTL_HUD_HIDE_INTERNAL_METRICS", "1"},
          {"MTL_HUD_HIDE_GPTK_METRICS", "1"},
          {"MTL_HUD_MIN_WIDTH_REQUIRED", "1"},
          {"MTL_HUD_MIN_WIDTH", "220"}},
         {"1", "1", "Compact"}},
        {"counter on, full layout",
         true,
         false,
         {{"MTL_HUD_ENABLED", "1"},
          {"MTL_HUD_LOG_ENABLED", "1"},
          {"MTL_HUD_POSITION_X", "0.98"},
          {"MTL_HUD_POSITION_Y", "0.03"},
          {"MTL_HUD_ALIGNMENT", "top_right"},
          {"MTL_HUD_SCALE", "0.35"},
          {"MTL_HUD_HIDE_INTERNAL_METRICS", "0"},
          {"MTL_HUD_HIDE_GPTK_METRICS", "0"}},
         {"1", "1", "Full"}},
        // Both off: only the two logging keys are written; the full layout's keys stay where they were.
        {"both off keeps the old position keys",
         false,
         false,
         {{"MTL_HUD_ENABLED", "0"},
          {"MTL_HUD_LOG_ENABLED", "1"},
          {"MTL_HUD_POSITION_X", "0.98"},
          {"MTL_HUD_SCALE", "0.35"},
          {"MTL_HUD_HIDE_INTERNAL_METRICS", "0"}},
         {"0", "1", "Full"}},
        {"compact on with the counter off",
         true,
         true,
         {{"MTL_HUD_ENABLED", "0"},
          {"MTL_HUD_LOG_ENABLED", "1"},
          {"MTL_HUD_SCALE", "0.28"},
          {"MTL_HUD_HIDE_INTERNAL_METRICS", "1"},
          {"MTL_HUD_HIDE_GPTK_METRICS", "1"},
          {"MTL_HUD_MIN_WIDTH_REQUIRED", "1"},
          {"MTL_HUD_MIN_WIDTH", "220"}},
         {"0", "1", "Compact"}},
    };
    EXPECT_FALSE(model.hudVisible());
    EXPECT_TRUE(model.hudCompact());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A new spy for each step, so that a signal from an earlier flip cannot satisfy the count
        // below.
        QSignalSpy changed(&model, &EnginesWorkspaceModel::changed);
        if (step.compactSwitch) {
            model.setHUDCompact(step.value);
            EXPECT_EQ(model.hudCompact(), step.value);
        } else {
            model.setHUDVisible(step.value);
            EXPECT_EQ(model.hudVisible(), step.value);
        }
        EXPECT_GE(changed.count(), 1);
        for (const auto& [key, value] : step.expected) EXPECT_EQ(configValue(key), value) << key;
        EXPECT_EQ(mapTexts(model.readoutChips(), "value"), step.chips);
    }
    // With no graphics switch flipped, these three are the whole list. The graphics chips join it
    // in the next test, once their keys are in the file.
    EXPECT_EQ(mapTexts(model.readoutChips(), "key"), QStringList({"MANGOHUD", "MangoHud log", "Layout"}));
}

// Without Steam in the bottle a graphics switch is remembered but the file stays as it is; once
// steam.exe exists, the same switches write their keys. The switches are enabled in the first
// state as well, so being enabled does not mean that a write will follow.
TEST_F(EnginesWorkspaceModelTest, GraphicsSwitchesWriteOnlyWithSteamInTheBottle) {
    bottleTree.addBottle("Steam", true);
    // The whole text is kept, not single keys, so that any change to the file would show in the
    // comparison below.
    const std::string before = configText();
    EnginesWorkspaceModel& model = make();
    EXPECT_EQ(model.crossOverPill().value("label").toString(), "Steam Bottle Needed");
    EXPECT_TRUE(model.graphicsSwitchesEnabled());

    model.setEnableMetal4(false);
    // Needed although no write is expected: without it the file could look untouched merely
    // because a queued write had not run yet.
    settle();
    EXPECT_FALSE(model.enableMetal4());
    EXPECT_EQ(Defaults::read(prefs::kEnableMetal4), false);
    EXPECT_EQ(configText(), before);

    // The file's existence is what counts here. The pill moves to Ready with the same model, as
    // the Steam path is checked again at each question.
    bottleTree.write("Steam/drive_c/Program Files (x86)/Steam/steam.exe", "MZ");
    EXPECT_EQ(model.crossOverPill().value("label").toString(), "Ready");
    // The spy has to exist before the switches are flipped, or it could miss the signal it is
    // there to wait for.
    QSignalSpy graphicsRead(bottles.get(), &EngineBottles::bottleGraphicsStateChanged);
    model.setEnableMetalFX(true);
    model.setEnableMetal4(true);
    // Runs the event loop for up to five seconds and fails if no signal comes. The first signal
    // may belong to the first of the two flips, hence the settle() that follows before the file is
    // read.
    ASSERT_TRUE(graphicsRead.wait(5000));
    settle();
    EXPECT_EQ(configValue("D3DM_MTL4"), "1");
    EXPECT_EQ(configValue("D3DM_ENABLE_METALFX"), "1");
    // The test never sets MSync, yet its key is expected next to the two that were flipped.
    EXPECT_EQ(configValue("WINEMSYNC"), "1");
    EXPECT_EQ(mapTexts(model.readoutChips(), "key"),
              QStringList({"MANGOHUD", "MangoHud log", "Layout", "MetalFX", "D3DM_MTL4", "MSync"}));
    // Skips the three HUD chips at the front, which this test leaves alone, and compares the
    // graphics chips alone.
    EXPECT_EQ(mapTexts(model.readoutChips(), "value").mid(3), QStringList({"ON", "ON", "ON"}));
}

TEST_F(EnginesWorkspaceModelTest, FrameRateCapFollowsThePanelOnlyInTheHighRefreshMode) {
    bottleTree.addSteamBottle("Steam");
    EnginesWorkspaceModel& model = make();
    struct Row {
        catalogue::PictureQualityMode mode;
        int panelHz;
        const char* expected;
    };
    // The lower of the mode's limit and the panel's rate wins: 120 on a 120 Hz panel gives 120,
    // 120 on a 60 Hz panel gives 60, and the 60 mode on a 120 Hz panel stays at 60.
    const std::vector<Row> rows = {
        {catalogue::PictureQualityMode::proMotion120, 120, "d3d11.preferredMaxFrameRate=120;"},
        {catalogue::PictureQualityMode::proMotion120, 60, "d3d11.preferredMaxFrameRate=60;"},
        {catalogue::PictureQualityMode::balanced60, 120, "d3d11.preferredMaxFrameRate=60;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        switches->setPictureMode(row.mode);
        machine->setPanelRefreshHz(row.panelHz);
        // Comes last so that the write it asks for finds the row's mode and panel rate in place.
        // The value is compared whole, so with upscaling off the cap must be the only entry in it.
        model.setEnableSpatialUpscale(false);
        settle();
        EXPECT_EQ(configValue("DXMT_CONFIG"), row.expected);
    }
}

TEST_F(EnginesWorkspaceModelTest, InstalledEnginesDecidePillsAndButtons) {
    struct Row {
        const char* name;
        bool crossOver;
        bool steam;
        bool whisky;
        const char* pill;
        const char* headerTint;
        bool bottleFolder;
        bool openSteam;
    };
    // The rows separate four rules. The pill is Ready with Steam, even without CrossOver. The
    // header is green, and Steam can be opened, with either Steam or Whisky. The bottle folder
    // needs CrossOver or Whisky. The HUD and graphics switches follow CrossOver alone, so they
    // stay locked in the first row although its pill says Ready.
    const std::vector<Row> rows = {
        {"Steam without CrossOver", false, true, false, "Ready", "green", false, true},
        {"Steam without CrossOver, with Whisky", false, true, true, "Ready", "green", true, true},
        {"nothing", false, false, false, "Not Installed", "orange", false, false},
        {"Whisky only", false, false, true, "Not Installed", "green", true, true},
        {"CrossOver without Steam", true, false, false, "Steam Bottle Needed", "orange", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A folder of its own for each row, so the steam.exe of one row cannot be found by the
        // next.
        tolvane::testing::TempDir tree;
        // Must be stored before make(), which looks up the active bottle under this root.
        Defaults::write(prefs::kCrossOverBottlesRoot, QString::fromStdString((tree.path() / "bottles").string()));
        if (row.steam) tree.write("bottles/Steam/drive_c/Program Files (x86)/Steam/steam.exe", "MZ");
        crossOverInstalled = row.crossOver;
        whiskyTool = row.whisky;
        EnginesWorkspaceModel& model = make();
        EXPECT_EQ(model.crossOverPill().value("label").toString(), row.pill);
        EXPECT_EQ(model.enginePill().value("tint").toString(), row.headerTint);
        EXPECT_EQ(model.canShowBottleFolder(), row.bottleFolder);
        EXPECT_EQ(model.canOpenSteam(), row.openSteam);
        EXPECT_EQ(model.hudSwitchesEnabled(), row.crossOver);
        EXPECT_EQ(model.graphicsSwitchesEnabled(), row.crossOver);
    }
}

// CrossOver counts as installed here, so the architecture is the one thing that locks the graphics
// switches, and the HUD switches stay usable.
TEST_F(EnginesWorkspaceModelTest, IntelHostShowsTheNoteAndLocksOnlyTheGraphicsSwitches) {
    host.architecture = model::CPUArchitecture::x86_64;
    EnginesWorkspaceModel& model = make();
    EXPECT_TRUE(model.showsIntelNote());
    EXPECT_TRUE(model.hudSwitchesEnabled());
    EXPECT_FALSE(model.graphicsSwitchesEnabled());
    EXPECT_TRUE(model.intelNote().startsWith("x86-64 Linux detected: "));
}

TEST_F(EnginesWorkspaceModelTest, PickerListsTheActiveBottleFirstAndChoosesThroughTheGivenAction) {
    bottleTree.addBottle("A", true);
    bottleTree.addBottle("C", true);
    EnginesWorkspaceModel& model = make();
    bottles->setCrossOverBottles({"A", "C"});
    // B is active but missing from the scanned list, so the picker adds it in front: B, A, C. With
    // an empty list the picker stays empty, even though B is still active.
    bottles->setActiveCrossOverBottle("B");
    EXPECT_EQ(model.bottleOptions(), QStringList({"B", "A", "C"}));
    bottles->setCrossOverBottles({});
    EXPECT_TRUE(model.bottleOptions().isEmpty());

    // The model passes the choice on. Making the bottle active is left to whoever supplies the
    // action, which here just records the name.
    model.selectBottle("C");
    EXPECT_EQ(selectedBottles, QStringList{"C"});
}

TEST_F(EnginesWorkspaceModelTest, WhiskyAndToolkitFollowTheirFilesAndTheRescan) {
    EnginesWorkspaceModel& model = make();
    EXPECT_EQ(model.whiskyPill().value("label").toString(), worded("Whisky Not Found"));
    EXPECT_EQ(model.whiskyEmptyText(), worded("Whisky is not installed in /Applications/Whisky.app."));
    // Changes what wineFacts reports from now on. The text follows at the next call, with no
    // signal and no new model in between.
    whiskyTool = true;
    EXPECT_EQ(model.whiskyEmptyText(), worded("Whisky is installed, but no bottles were detected yet."));
    EXPECT_EQ(model.toolkitPill().value("label").toString(), "Toolkit Not Imported");
    toolkitImported = true;
    EXPECT_EQ(model.toolkitPill().value("label").toString(), "Toolkit Imported");
    EXPECT_EQ(model.toolkitCaption(),
              "The toolkit's libraries are installed in Tolvane's runtime folder (CrossOver for macOS only).");

    // The rescan's bottles are listed even once the tool is gone.
    whiskyTool = false;
    bottles->setWhiskyBottles({{"Games", "/home/player/Whisky/Games #2"}});
    const QVariantList rows = model.whiskyBottles();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toMap().value("name").toString(), "Games");
    // The # in the folder name is the point: read as a URL string it would begin a fragment and
    // cut the path off after "Games ", while fromLocalFile keeps it as part of the path.
    EXPECT_EQ(rows[0].toMap().value("folderURL").toUrl(), QUrl::fromLocalFile("/home/player/Whisky/Games #2"));
    EXPECT_EQ(model.whiskyPill().value("label").toString(), worded("Whisky Not Found"));
}

// Begins with a machine that has no hypervisor and no measured disk, which the first two tiles
// show as Unavailable and Unknown. The three machine changes below must reach the page through its
// signal.
TEST_F(EnginesWorkspaceModelTest, VirtualMachineCardShowsThePlanAndItsFooter) {
    EnginesWorkspaceModel& model = make();
    EXPECT_EQ(mapTexts(model.vmTiles(), "value"),
              QStringList({"Unavailable", "Unknown", "Not benchmarked", "Not benchmarked"}));
    EXPECT_EQ(model.vmFooter(), "optional");
    EXPECT_EQ(model.steamOSPill().value("label").toString(), "Not Installed");

    QSignalSpy changed(&model, &EnginesWorkspaceModel::changed);
    model::HostSnapshot kvm;
    kvm.hypervisorAvailable = true;
    machine->setHostSnapshot(kvm);
    // Shown as a whole number, so 149.6 becomes "150 GB". This much space still gives an orange
    // tile next to the green one for the hypervisor.
    machine->setFreeDiskGB(149.6);
    machine->setSteamOSVMInstalled(true);
    // At least one signal for each of the three setters above; more are allowed.
    EXPECT_GE(changed.count(), 3);
    EXPECT_EQ(mapTexts(model.vmTiles(), "value").mid(0, 2), QStringList({"Supported", "150 GB"}));
    EXPECT_EQ(mapTexts(model.vmTiles(), "tint").mid(0, 2), QStringList({"green", "orange"}));
    EXPECT_EQ(model.vmFooter(), "benchmark");
    EXPECT_EQ(model.steamOSPill().value("label").toString(), "Installed");
    EXPECT_TRUE(model.steamOSInfoMessage().contains("(com.zidorad.oruvuriv). Until installed"));
}

TEST_F(EnginesWorkspaceModelTest, FlightModeSwitchesTheSharedMonitorOfflineAndAlignsSteam) {
    // Cleared before the monitor is made, so that a stored switch cannot start it offline.
    Defaults::remove(prefs::kForceOfflineMode);
    // Declared before the monitor, whose callback refers to it, and so destroyed after it. The
    // callback runs on the background pool, so the list is read only after waiting for that pool.
    std::vector<bool> aligned;
    // The route always answers as reachable, so the monitor can go offline through the switch
    // alone, whatever the network of the machine running the test.
    NetworkMonitor monitor({.routeReachable = [] { return true; },
                            .alignSteam = [&aligned](bool isOffline) { aligned.push_back(isOffline); },
                            .watchRoutes = false});
    // The model keeps a pointer to this local monitor. The make() at the end of the test replaces
    // the model while the monitor still exists.
    EnginesWorkspaceModel& model = make(&monitor);
    ASSERT_TRUE(model.hasFlightMode());
    EXPECT_FALSE(model.forceOfflineMode());

    QSignalSpy changed(&model, &EnginesWorkspaceModel::changed);
    model.setForceOfflineMode(true);
    EXPECT_TRUE(model.forceOfflineMode());
    EXPECT_FALSE(monitor.isOnline());
    EXPECT_TRUE(Defaults::read(prefs::kForceOfflineMode));
    EXPECT_GE(changed.count(), 1);
    // Lets the first alignment finish before the second is started; side by side in the pool the
    // two could arrive in the wrong order for the comparison with true, false.
    backgroundPool().waitForDone();
    // A switch the monitor changes by itself shows on the page as well.
    monitor.setForceOfflineMode(false);
    EXPECT_FALSE(model.forceOfflineMode());
    EXPECT_TRUE(monitor.isOnline());
    backgroundPool().waitForDone();
    EXPECT_EQ(aligned, std::vector<bool>({true, false}));
    Defaults::remove(prefs::kForceOfflineMode);

    // Without a monitor the page has no switch to show.
    EXPECT_FALSE(make().hasFlightMode());
}

TEST_F(EnginesWorkspaceModelTest, LauncherRowsOfferOpenOrGetAndCountTheInstalled) {
    PCLauncherStatus steam;
    steam.entry.id = "steam";
    steam.entry.name = "Steam";
    steam.entry.symbol = "flame.fill";
    // A copy of the first entry, so the two differ just in what is set below. The path alone makes
    // a launcher count as installed: no such file is created, and the entry without a path gets
    // "Get" where this one gets "Open".
    PCLauncherStatus epic = steam;
    epic.entry.id = "epic";
    epic.entry.name = "Epic Games";
    epic.bottleExePath = "/bottles/Steam/drive_c/Epic/EpicGamesLauncher.exe";
    epic.bottleName = "Steam";
    EnginesWorkspaceModel& model = make();
    launchers->setLaunchers({steam});
    EXPECT_EQ(model.launchersPill().value("label").toString(), "0/1 Installed");
    EXPECT_EQ(model.launchersPill().value("tint").toString(), "secondary");
    launchers->setLaunchers({steam, epic});
    EXPECT_EQ(model.launchersPill().value("label").toString(), "1/2 Installed");
    EXPECT_EQ(model.launchersPill().value("symbol").toString(), "checkmark.circle.fill");
    EXPECT_EQ(mapTexts(model.launcherRows(), "buttonTitle"), QStringList({"Get", "Open"}));
    EXPECT_EQ(mapTexts(model.launcherRows(), "installNote"), QStringList({"Download Installer", "CrossOver · Steam"}));
}

}  // namespace
}  // namespace tolvane::app
