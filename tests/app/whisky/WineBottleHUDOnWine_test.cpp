// The HUD switch of the telemetry page on Debian's wine without CrossOver: it writes the settings of the bottle that
// holds Steam, a Windows program the app starts there gets MangoHud's variables, and a Vulkan program the bottles
// tool starts with that bottle's settings gives the telemetry page its run from MangoHud's own frame log.
#include <gtest/gtest.h>

#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/crossover/Bottles.h"
#include "app/crossover/RuntimeHost.h"
#include "app/paths/Paths.h"
#include "app/performance/TelemetryWorkspaceModel.h"
#include "app/platform/process/ProcessTable.h"
#include "app/settings/Defaults.h"
#include "app/shell/WorkspacePageModels.h"
#include "app/store/TolvaneStore.h"
#include "app/text/LocaleTexts.h"
#include "app/whisky/Whisky.h"
#include "app/whisky/WineBottlesPlaces.h"
#include "core/patchers/BottleConfigPatcher.h"
#include "tests/app/crossover/RealWineSupport.h"
#include "tests/app/support/WindowGolden.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/ScopedEnv.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using patchers::BottleConfigPatcher;

// The real store over a folder of the test's own, with a "Steam" Wine bottle made by the bottles tool and no
// CrossOver, so the HUD switch writes that bottle's settings.
class WineBottleHUDOnWine : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Defaults::write(prefs::kWineBottlesFolder, QString::fromStdString(bottles().string()));
        Defaults::write(prefs::kCrossOverBottlesRoot, QString::fromStdString((work.path() / "no-cxoffice").string()));
        Defaults::write(prefs::kCrossOverRoot, QString::fromStdString((work.path() / "no-crossover").string()));
        Defaults::remove(prefs::kSelectedWineBottle);
        Defaults::remove(prefs::kWhiskyToolPath);
        sources = StoreSources::system();
    }

    void TearDown() override {
        if (fs::exists(bottles() / "Steam")) {
            testing::runToEnd("wineserver", {"-k"}, CrossOverEngine::plainWineEnvironment(bottles() / "Steam"), 30s);
        }
        Defaults::remove(prefs::kWineBottlesFolder);
        Defaults::remove(prefs::kCrossOverBottlesRoot);
        Defaults::remove(prefs::kCrossOverRoot);
        QLocale::setDefault(QLocale::c());
    }

    fs::path bottles() const { return work.path() / "Bottles"; }

    // The Steam bottle made as the app's first start makes it, holding a Steam, and the store over it with the HUD
    // switched on from the telemetry page.
    ::testing::AssertionResult makeTheSteamBottleWithTheHUDOn() {
        const std::optional<whisky::ToolRun> made =
            whisky::Whisky(whisky::wineBottlesTool()).runToEnd({"create", "Steam"}, 120);
        if (!made || !made->succeeded()) {
            return ::testing::AssertionFailure() << "create: " << (made ? made->output.toStdString() : "no tool");
        }
        work.write("Bottles/Steam/drive_c/Program Files (x86)/Steam/Steam.exe", "MZ");
        store = std::make_unique<TolvaneStore>(sources);
        page = makeTelemetryWorkspaceModel(*store);
        // The switch is one for the whole run of the app: set from off, so this bottle is written whatever it was.
        page->setHUDVisible(false);
        page->setHUDVisible(true);
        if (!page->hudVisible()) return ::testing::AssertionFailure() << "the HUD switch stayed off";
        // MangoHud makes no folder: the frame log's must be there before the game starts.
        if (!fs::is_directory(Paths::frameLogs())) return ::testing::AssertionFailure() << "no frame log folder";
        return ::testing::AssertionSuccess();
    }

    tolvane::testing::TempDir work;
    tolvane::testing::ScopedEnv home{"HOME", work.path().string()};
    tolvane::testing::ScopedEnv dataHome{"XDG_DATA_HOME", (work.path() / "data").string()};
    StoreSources sources;
    std::unique_ptr<TolvaneStore> store;
    std::unique_ptr<TelemetryWorkspaceModel> page;
};

TEST_F(WineBottleHUDOnWine, AProgramStartedFromTheAppGetsTheBottlesHUDVariables) {
    if (!testing::onPath("wine") || !testing::onPath("x86_64-w64-mingw32-gcc")) {
        TOLVANE_SKIP_MISSING("wine or gcc-mingw-w64-x86-64");
    }
    const fs::path source = work.write("probe.c", testing::kEnvironmentProbeSource);
    ASSERT_EQ(
        tolvane::testing::runTool({"x86_64-w64-mingw32-gcc", "-O2", "-o", "Probe.exe", source.string()}, work.path()),
        0);
    ASSERT_TRUE(makeTheSteamBottleWithTheHUDOn());

    const QString probe = QString::fromStdString((work.path() / "Probe.exe").string());
    store->launchStandalone({probe, "Probe", "work", probe, "Wine", "Steam"});
    ASSERT_TRUE(store->activeDirectExecutable().has_value()) << store->bannerNotice().toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(!store->activeDirectExecutable().has_value(), 120000);
    EXPECT_FALSE(store->bannerNotice().contains("Failed")) << store->bannerNotice().toStdString();

    const std::string written = tolvane::testing::readFile(bottles() / "Steam/drive_c/probe.txt");
    EXPECT_NE(written.find("WINEPREFIX=" + (bottles() / "Steam").string() + "\n"), std::string::npos) << written;
    EXPECT_NE(written.find("MANGOHUD=1\n"), std::string::npos) << written;
    // The overlay shown, and the frame log sent to where the telemetry page reads it.
    EXPECT_NE(written.find("MANGOHUD_CONFIG=position=top-right"), std::string::npos) << written;
    EXPECT_EQ(written.find("no_display"), std::string::npos) << written;
    EXPECT_NE(written.find(",output_folder=" + Paths::frameLogs().string() + ",autostart_log=1,"), std::string::npos)
        << written;
    EXPECT_TRUE(fs::is_regular_file(Paths::lastLaunchLog())) << "the launch wrote its log";
}

// The rows of MangoHud's frame log below its column row, each with every column.
std::size_t frameRows(const fs::path& csv) {
    std::ifstream in(csv);
    std::size_t columns = 0;
    std::size_t rows = 0;
    for (std::string line; std::getline(in, line);) {
        const std::size_t fields = static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
        if (columns == 0) {
            if (line.starts_with("fps,")) columns = fields;
        } else if (fields == columns) {
            ++rows;
        }
    }
    return rows;
}

// The frame log MangoHud wrote into `folder`, once it has been written whole (its size has settled).
std::optional<fs::path> writtenFrameLog(const fs::path& folder) {
    std::optional<fs::path> found;
    std::uintmax_t lastSize = 0;
    auto sizeSince = std::chrono::steady_clock::now();
    const bool settled = QTest::qWaitFor(
        [&] {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(folder, error)) {
                const std::string name = entry.path().filename().string();
                if (entry.path().extension() == ".csv" && !name.ends_with("_summary.csv")) found = entry.path();
            }
            const std::uintmax_t size = found ? fs::file_size(*found, error) : 0;
            const auto now = std::chrono::steady_clock::now();
            if (size == 0 || size != lastSize) sizeSince = now;
            lastSize = size;
            return size > 0 && now - sizeSince >= 500ms;
        },
        30000);
    return settled ? found : std::nullopt;
}

// The processes of that program name started with the prefix as their WINEPREFIX.
std::vector<std::int32_t> processesInPrefix(std::string_view program, const fs::path& prefix) {
    std::vector<std::int32_t> found;
    for (const platform::ProcessEntry& process :
         platform::scanProcesses().value_or(std::vector<platform::ProcessEntry>{})) {
        const std::string started = process.commandLine.substr(0, process.commandLine.find(' '));
        if (fs::path(started).filename() != program) continue;
        const auto environment = platform::processEnvironment(process.pid, {"WINEPREFIX"});
        const auto variable = environment.find("WINEPREFIX");
        if (variable != environment.end() && fs::path(variable->second) == prefix) found.push_back(process.pid);
    }
    return found;
}

constexpr char kVkcube[] = "/usr/bin/vkcube";

// The first item `item` draws (depth first) that is shown and whose object name is `name`, or null.
const QQuickItem* shownDescendant(const QQuickItem* item, QLatin1String name) {
    for (const QQuickItem* child : item->childItems()) {
        if (!child->isVisible()) continue;
        if (child->objectName() == name) return child;
        if (const QQuickItem* found = shownDescendant(child, name)) return found;
    }
    return nullptr;
}

// Drawn on an X server, so a stage of its own.
class WineBottleFrameLogOnWine : public WineBottleHUDOnWine {};

TEST_F(WineBottleFrameLogOnWine, VkcubeStartedByTheToolWithTheBottlesSettingsGivesTheTelemetryPageItsRun) {
    if (!testing::onPath("wine") || !fs::exists(kVkcube) ||
        !fs::exists("/usr/share/vulkan/implicit_layer.d/MangoHud.json")) {
        TOLVANE_SKIP_MISSING("wine, vulkan-tools or mangohud");
    }
    ASSERT_NE(qgetenv("DISPLAY"), QByteArray()) << "an X server to draw on";
    ASSERT_TRUE(makeTheSteamBottleWithTheHUDOn());
    // A few seconds of logging instead of the switch's half minute; the rest of the bottle's settings as written.
    const fs::path config = bottles() / "Steam/cxbottle.conf";
    const std::optional<std::string> hud =
        BottleConfigPatcher::value("MANGOHUD_CONFIG", tolvane::testing::readFile(config));
    ASSERT_TRUE(hud && hud->find(",log_duration=30,") != std::string::npos) << hud.value_or("no MANGOHUD_CONFIG");
    std::string shortLog = *hud;
    shortLog.replace(shortLog.find(",log_duration=30,"), 17, ",log_duration=3,");
    BottleConfigPatcher::applyEnvironmentVariables({{"MANGOHUD_CONFIG", shortLog}}, config, false, "vkcube");

    // Wine hands a host program on to the host, with the environment the tool gave it, and returns.
    const std::optional<whisky::ToolRun> run =
        sources.runInWhisky(QStringLiteral("Steam"), QString::fromLatin1(kVkcube), {});
    ASSERT_TRUE(run && run->succeeded()) << (run ? run->output.toStdString() : "no tool");
    const std::optional<fs::path> frameLog = writtenFrameLog(Paths::frameLogs());
    for (const std::int32_t pid : processesInPrefix("vkcube", bottles() / "Steam")) platform::sendTermination(pid);
    ASSERT_TRUE(frameLog) << "MangoHud wrote no frame log; the launch log says:\n"
                          << tolvane::testing::readFile(Paths::lastLaunchLog());
    const std::size_t rows = frameRows(*frameLog);
    ASSERT_GT(rows, 100u);

    tolvane::testing::GoldenScene scene;
    ASSERT_TRUE(scene.show("import QtQuick\nimport Tolvane.Performance\nTelemetryWorkspaceView { reduceMotion: true }",
                           {{"model", QVariant::fromValue(page.get())}}, 1180, 1600));
    page->checkLog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->histories()->latestTelemetry().has_value(); }, 10000));
    // The parser leaves out MangoHud's first 20 frames as warm-up.
    const std::uint64_t frames = store->histories()->latestTelemetry()->frameCount;
    EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(rows - 20), 1.0);
    QTRY_VERIFY(shownDescendant(scene.scene(), QLatin1String("headerBadgeText")) != nullptr);
    EXPECT_TRUE(shownDescendant(scene.scene(), QLatin1String("headerBadgeText"))
                    ->property("text")
                    .toString()
                    .startsWith(groupedCount(frames) + " frames · "));
    EXPECT_EQ(shownDescendant(scene.scene(), QLatin1String("steadyFrames"))->property("text").toString(),
              groupedCount(frames) + " steady frames");
    EXPECT_TRUE(QTest::qWaitFor([&] { return processesInPrefix("vkcube", bottles() / "Steam").empty(); }, 10000));
    scene.expectNoWarnings();
}

}  // namespace
}  // namespace tolvane::app
