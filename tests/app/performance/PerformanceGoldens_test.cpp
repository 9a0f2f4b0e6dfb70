// The three performance pages over the real store and their real models, against checked-in screenshots in both
// schemes: the benchmark studio with three archived runs and a tuned profile, the telemetry workspace with a three-hour
// run (dips included), its advice and the archived sessions, and the engines workspace over a CrossOver bottle with
// Steam and its configuration, on an x86-64 host with the hypervisor and the Steam launcher. Each is drawn as the
// screenshot renderer draws it and live, as in a user's window, against the one screenshot. Qt draws on an X server as
// the application does, so this runs as its own CTest entry under xvfb-run, labelled "xvfb" and kept out of the quick
// offscreen run. On a mismatch the rendering is written as <name>.actual.png into the working folder.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/crossover/Bottles.h"
#include "app/crossover/HUDSettings.h"
#include "app/launchers/PCLauncherHub.h"
#include "app/performance/BenchmarkStudioModel.h"
#include "app/performance/EnginesWorkspaceModel.h"
#include "app/performance/TelemetryWorkspaceModel.h"
#include "app/settings/Defaults.h"
#include "app/shell/WorkspacePageModels.h"
#include "app/store/TolvaneStore.h"
#include "core/telemetry/TelemetrySummary.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/optimize/TunedProfile.h"
#include "tests/app/performance/PageModelTesting.h"
#include "tests/app/support/FixedFolder.h"
#include "tests/app/support/WindowGolden.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

// The width is part of the screenshots' file names, so changing it calls for new files and new
// names.
constexpr int kPerformanceWidth = 1180;

// Loads one page by name over the shared background; a name other than benchmark or telemetry
// gives the engines page. Motion is reduced so that a picture does not depend on the moment it is
// taken, and the theme follows the scene's `dark` property.
const char kPerformanceScene[] = R"(import QtQuick
import Tolvane.Design
import Tolvane.Performance
Item {
    id: scene
    property var model
    property string page
    property bool dark: true
    Binding { target: TolvaneTheme; property: "darkScheme"; value: scene.dark }
    StudioCanvasBackground { anchors.fill: parent }
    Loader {
        anchors.fill: parent
        sourceComponent: scene.page === "benchmark" ? benchmark : scene.page === "telemetry" ? telemetry : engines
    }
    Component { id: benchmark; BenchmarkStudioView { model: scene.model; reduceMotion: true } }
    Component { id: telemetry; TelemetryWorkspaceView { model: scene.model; reduceMotion: true } }
    Component { id: engines; EnginesWorkspaceView { model: scene.model; reduceMotion: true } }
}
)";

model::Timestamp at(std::int64_t unixSeconds) { return model::Timestamp(std::chrono::seconds(unixSeconds)); }

// Builds one archived run. Without passes the GPU figure and its samples both keep their defaults,
// which gives the studio a run with no GPU result to draw.
model::BenchmarkReport benchmarkRun(std::int64_t when, double psi, std::optional<std::vector<double>> passes,
                                    double integerScore, double floatGFLOPs, double memoryGBps) {
    model::BenchmarkReport report;
    report.cpuIntegerScore = integerScore;
    report.cpuFloatGFLOPs = floatGFLOPs;
    report.memoryGBps = memoryGBps;
    if (passes) {
        // Sorts a copy, since the report keeps the samples in the order they were measured.
        std::vector<double> sorted = *passes;
        std::ranges::sort(sorted);
        // The middle element is the median: 118, 110 and 101.5 sort to 101.5, 110, 118, and index
        // 3 / 2 = 1 gives 110. With an even count it would be the upper of the two middle values.
        // The list must not be empty.
        report.gpuGFLOPs = sorted[sorted.size() / 2];
        report.gpuSamples = std::move(passes);
    }
    report.psi = psi;
    report.timestamp = at(when);
    report.machineModel = "Framework Laptop 16";
    report.coreCount = 16;
    // The shift needs the 64-bit literal: 32 times 2^30 is 34,359,738,368, too large for a 32-bit
    // integer.
    report.memoryBytes = 32ULL << 30;
    return report;
}

// A run that wanders around `base` frames a second with a deep dip every 97 samples.
telemetry::TelemetrySummary telemetryRun(double average, int samples, double base, double recordedAtUnix) {
    // The headline figures are derived from the average and not from the timeline: 41.8 gives a
    // median of 43.3 and a 1% low of 22.99. Changing the wave below therefore alters the chart but
    // none of these numbers.
    telemetry::TelemetrySummary summary;
    summary.averageFPS = average;
    summary.medianFPS = average + 1.5;
    summary.low1FPS = average * 0.55;
    summary.low01FPS = average * 0.4;
    summary.framesOver16msPct = 38.2;
    summary.framesOver33msPct = 4.1;
    summary.frameCount = static_cast<std::uint64_t>(samples * average);
    summary.buckets = {{std::string(telemetry::kBucketLabels[0]), 1'204, 0.4},
                       {std::string(telemetry::kBucketLabels[1]), 281'950, 57.4},
                       {std::string(telemetry::kBucketLabels[2]), 187'640, 38.2},
                       {std::string(telemetry::kBucketLabels[3]), 20'138, 4.1}};
    // Two sine waves in place of random noise, so each run of the test draws the same curve.
    // Together they stay within 10 of the base: 34 to 54 for a base of 44.
    for (int i = 0; i < samples; ++i) {
        double fps = base + 7 * std::sin(i * 0.013) + 3 * std::sin(i * 0.29);
        // Index 0 is a dip as well. The depth varies with i % 9 between 14 and 22: sample 0 gives
        // 14, sample 97 gives 21 and sample 194 gives 19.
        if (i % 97 == 0) fps = 14 + i % 9;
        summary.fpsTimeline.push_back(fps);
    }
    summary.recordedAtUnix = recordedAtUnix;
    return summary;
}

telemetry::RunSessionRecord session(const char* id, std::uint32_t appID, const char* game, double average,
                                    double recordedAtUnix) {
    // The parse result is dereferenced without a check, so `id` must be a well-formed UUID.
    return {*model::Uuid::parse(id),
            appID,
            game,
            "CrossOver · Steam",
            "2560x1440 · FSR 2 Quality · High",
            telemetryRun(average, 240, average, recordedAtUnix)};
}

// The parameter picks the drawing mode: true for the screenshot renderer, false for the live
// window. Both are held against the same picture, so the two ways of drawing may not drift apart.
class PerformanceGoldensTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so nothing is compared on
        // another platform, where text and shapes could be drawn differently.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under xvfb-run on Qt's X11 platform";
        // Digit grouping and decimal signs in the pictures follow the locale, so it is fixed here
        // and not taken from the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const fs::path bottle = folder.path() / "bottles/Steam";
        folder.write("bottles/Steam/drive_c/Program Files (x86)/Steam/steam.exe", "MZ");
        // Written before the store is made, so the store finds a configured bottle from the start,
        // with the HUD and MetalFX on for the engines page to show.
        folder.write("bottles/Steam/cxbottle.conf",
                     "[Bottle]\n\"Description\" = \"Steam\"\n\n[EnvironmentVariables]\n"
                     "\"MTL_HUD_ENABLED\" = \"1\"\n\"D3DM_ENABLE_METALFX\" = \"1\"\n");
        Defaults::write(prefs::kCrossOverBottlesRoot, QString::fromStdString((folder.path() / "bottles").string()));

        // The store fetches the host through sources(), so these fields are filled in before it is
        // constructed.
        host.architecture = model::CPUArchitecture::x86_64;
        host.model = "Framework Laptop 16";
        host.macOSVersion = "6.1.0";
        host.memoryGB = 32;
        host.hypervisorAvailable = true;
        store = std::make_unique<TolvaneStore>(sources());
        store->machine()->setFreeDiskGB(412.7);
        store->bottles()->setCrossOverBottles({QStringLiteral("Steam")});
        store->optimizer()->setProfile(optimize::testing::tunedProfile());
        // Newest first. The middle run has no GPU passes, and the integer scores run from 999 to
        // 2'345'678, so the picture covers numbers with and without digit grouping.
        store->histories()->setBenchmarkHistory(
            {benchmarkRun(1'797'512'400, 0.699, std::vector<double>{118.0, 110.0, 101.5}, 2'345'678, 1.234, 58.25),
             benchmarkRun(1'796'900'000, 1.4, std::nullopt, 1'000'000, 0.912, 40.0),
             benchmarkRun(1'796'300'000, 0.512, std::vector<double>{96.0, 92.5, 90.0}, 999, 0.87, 31.4)});
        store->histories()->setRunHistory(
            {session("3f0c1d52-8a5e-4f0b-9b1e-3c1e5a7d2b90", 1174180, "Red Dead Redemption 2", 41.8, 1'797'500'000),
             session("7d2a9e44-1b3c-4e8f-a6d0-5f2b8c9e1a37", 1091500, "Cyberpunk 2077", 58.4, 1'797'300'000),
             session("c5b1e7a0-2d4f-4a9c-8e3b-6a1d9f0c7e52", 570, "Dota 2", 118.2, 1'797'100'000)});
        // 10'800 samples at one a second make up the three hours. The average and the time are
        // those of the newest session above, so the page's current run and its archive agree.
        store->histories()->setLatestTelemetry(telemetryRun(41.8, 10'800, 44, 1'797'500'000));
        PCLauncherStatus steam;
        steam.entry = PCLauncherHub::allLaunchers().front();
        steam.bottleExePath = QString::fromStdString((bottle / "drive_c/Program Files (x86)/Steam/steam.exe").string());
        steam.bottleName = QStringLiteral("Steam");
        std::vector<PCLauncherStatus> launchers = {steam};
        // Begins at the second entry, as the first was added above with a path. The rest have none
        // and are drawn as not installed. The begin and end come from separate calls, so
        // allLaunchers() must give the same container each time.
        for (auto entry = PCLauncherHub::allLaunchers().begin() + 1; entry != PCLauncherHub::allLaunchers().end();
             ++entry) {
            launchers.push_back(PCLauncherStatus{.entry = *entry});
        }
        store->launchers()->setLaunchers(launchers);
        // Lets pending writes end and their results arrive before a page is made, so that none of
        // them changes the page while it is being compared.
        store->flushWrites();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The window goes first because its scene uses the page model, and the page model goes
        // before the store it was made from.
        golden.reset();
        pageModel.reset();
        store.reset();
        Defaults::removeName(prefs::kCrossOverBottlesRoot.name);
        QLocale::setDefault(QLocale::c());
    }

    // Answers from the fixture wherever the store would ask about the machine. The scan finds
    // nothing, so the bottles, launchers and runs in the pictures are those that SetUp puts in.
    StoreSources sources() {
        StoreSources result;
        result.supportFolder = [this] { return folder.path() / "Tolvane"; };
        result.hostSnapshot = [this] { return host; };
        result.scan = [] { return ScanResult{}; };
        result.activeBottle = [] { return QString::fromStdString(CrossOverEngine::discoverBottleName()); };
        result.bottleConfig = [] { return CrossOverEngine::bottleConfigURL(); };
        result.steamExecutable = [] { return CrossOverEngine::steamExecutable(); };
        result.crossOverInstalled = [] { return true; };
        result.whiskyToolAvailable = [] { return false; };
        result.toolkitImported = [] { return false; };
        result.optimizerRuntime = [this] { return runtime; };
        result.engineServices = [] { return EngineServices{}; };
        result.hudSettings = &hud;
        return result;
    }

    // The page in a window `height` high, in the scheme asked for, in the test's drawing mode.
    void show(const QString& page, bool dark, int height) { showIn(page, dark, height, GetParam()); }
    void showIn(const QString& page, bool dark, int height, bool screenshots) {
        // The names have to match the ones the scene's Loader compares, or the page would be given
        // the model of another.
        if (page == QStringLiteral("benchmark")) pageModel = makeBenchmarkStudioModel(*store);
        if (page == QStringLiteral("telemetry")) pageModel = makeTelemetryWorkspaceModel(*store);
        if (page == QStringLiteral("engines")) pageModel = makeEnginesWorkspaceModel(*store);
        golden = std::make_unique<tolvane::testing::GoldenScene>();
        golden->setScreenshotMode(screenshots);
        ASSERT_TRUE(golden->show(kPerformanceScene,
                                 {{"model", QVariant::fromValue(pageModel.get())}, {"page", page}, {"dark", dark}},
                                 kPerformanceWidth, height));
    }

    // Compares the window with tests/golden/<file>, the pointer resting in the bottom right corner.
    void expectMatches(const std::string& file) { golden->expectMatches(file); }

    // A fixed path, unlike the random folders of other tests, so that a path drawn on a page reads
    // the same in each run.
    tolvane::testing::FixedFolder folder{"/tmp/tolvane-performance-goldens"};
    // Keeps the home folder inside the test's own and gives no chosen bottle, so the settings of
    // the person running the test cannot reach the pictures. Both come before the store, which may
    // look at them as it is made.
    const tolvane::testing::ScopedEnv home{"HOME", (folder.path() / "home").string()};
    const tolvane::testing::ScopedEnv chosenBottle{"TOLVANE_CX_BOTTLE", std::nullopt};
    testing::NoStoredProfile noStoredProfile;
    model::HostSnapshot host;
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime =
        std::make_shared<optimize::testing::ScriptedRuntime>();
    // Handed to the store by address, so it must outlive the store; TearDown resets the store
    // while this member still exists.
    HUDSettings hud{[] { return CrossOverEngine::bottleConfigURL(); }};
    std::unique_ptr<TolvaneStore> store;
    std::unique_ptr<QObject> pageModel;
    std::unique_ptr<tolvane::testing::GoldenScene> golden;
};

TEST_P(PerformanceGoldensTest, TheBenchmarkStudioInTheDarkScheme) {
    show(QStringLiteral("benchmark"), true, 1000);
    expectMatches("performance-benchmark-dark-1180x1000.png");
}

TEST_P(PerformanceGoldensTest, TheBenchmarkStudioInTheLightScheme) {
    show(QStringLiteral("benchmark"), false, 1000);
    expectMatches("performance-benchmark-light-1180x1000.png");
}

TEST_P(PerformanceGoldensTest, TheTelemetryWorkspaceInTheDarkScheme) {
    show(QStringLiteral("telemetry"), true, 1040);
    expectMatches("performance-telemetry-dark-1180x1040.png");
}

TEST_P(PerformanceGoldensTest, TheTelemetryWorkspaceInTheLightScheme) {
    show(QStringLiteral("telemetry"), false, 1040);
    expectMatches("performance-telemetry-light-1180x1040.png");
}

TEST_P(PerformanceGoldensTest, TheEnginesWorkspaceInTheDarkScheme) {
    show(QStringLiteral("engines"), true, 1440);
    expectMatches("performance-engines-dark-1180x1440.png");
}

TEST_P(PerformanceGoldensTest, TheEnginesWorkspaceInTheLightScheme) {
    show(QStringLiteral("engines"), false, 1440);
    expectMatches("performance-engines-light-1180x1440.png");
}

// Clicks at the centres of the telemetry page's two switches as the live page draws them reach them: each turns
// its setting of the overlay on.
class PerformanceLiveClicksTest : public PerformanceGoldensTest {};

// A plain test of the live mode, since clicks need the window as the user has it. It gets no
// parameter and runs once.
TEST_F(PerformanceLiveClicksTest, ClicksOnTheLivePageReachTheControlsDrawnThere) {
    showIn(QStringLiteral("telemetry"), true, 1040, false);
    // Checked before the clicks, which change the page: it shows that the controls stand where the
    // picture has them.
    expectMatches("performance-telemetry-dark-1180x1040.png");
    // The fixture holds the model as a QObject. The cast is valid because showIn() was asked for
    // the telemetry page just above.
    auto* telemetry = static_cast<TelemetryWorkspaceModel*>(pageModel.get());
    const bool visibleBefore = telemetry->hudVisible();
    const bool compactBefore = telemetry->hudCompact();
    // The click goes by the item's name to wherever its centre is drawn. Failing to click ends the
    // test here, so the next expectation is not blamed on the setting.
    ASSERT_TRUE(golden->clickCentreOf(QStringLiteral("hudOverlaySwitch/toggle")));
    EXPECT_NE(telemetry->hudVisible(), visibleBefore);
    ASSERT_TRUE(golden->clickCentreOf(QStringLiteral("compactCornerSwitch/toggle")));
    EXPECT_NE(telemetry->hudCompact(), compactBefore);
}

// Applies to the screenshot tests alone, running each of them in both modes; drawingModeName gives
// the two runs readable names.
INSTANTIATE_TEST_SUITE_P(Modes, PerformanceGoldensTest, ::testing::Values(true, false),
                         tolvane::testing::drawingModeName);

}  // namespace
}  // namespace tolvane::app
