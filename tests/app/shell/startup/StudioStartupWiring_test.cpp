/*
 * Checks that the services studioStartupServices builds over a TolvaneStore really reach that
 * store, its optimizer and the bottle on disk. Two tests hand the services to a StartupRoutine and
 * wait for its effects; the other two call a single service directly. The fixture supplies the
 * store's sources and keeps hold of the scripted runtime, so a test can steer the same object the
 * optimizer uses. Preferences and the CrossOverEngine paths lie outside the fixture's members, so
 * they are cleared explicitly.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/crossover/Bottles.h"
#include "app/settings/Defaults.h"
#include "app/shell/startup/StartupRoutine.h"
#include "app/shell/startup/StudioStartup.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::startup {
namespace {

namespace fs = std::filesystem;
using optimize::testing::eventually;
using optimize::testing::ScriptedRuntime;

const model::GameProfile kMeasuredProfile{8, 8192, 60, "2560x1440", "FSR 2 Quality", "High", {}};
// Cleared before and after each test, so that a game or profile remembered by one test cannot
// decide what the next one's optimizer selects.
const std::string_view kOptimizerKeys[] = {prefs::kLastProfile.name, prefs::kFillScreen.name,
                                           prefs::kSelectedGameAppID.name};

// The stream is a temporary, so the file is flushed and closed when the statement ends and a
// reader started afterwards sees all of it. An existing file is replaced, and binary mode keeps
// the bytes as given.
void writeText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

SteamGame installedGame(std::uint32_t appID, const char* name) {
    SteamGame game;
    game.appID = appID;
    game.name = QString::fromUtf8(name);
    game.installDir = QString::fromUtf8(name);
    game.installState = steam::InstallState::Installed;
    game.sourceEngine = QStringLiteral("CrossOver");
    return game;
}

// The start-up's services over a real store and its optimizer; only the Windows runtime under the optimizer
// and the machine scan are scripted.
class StudioStartupWiring : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string_view key : kOptimizerKeys) Defaults::removeName(key);
        // No Windows engine, even where wine is installed: the start-up's detection ends at once.
        Defaults::write(prefs::kWhiskyToolPath, QString::fromStdString((support.path() / "no-tool").string()));
        // The automatic launch is expected to pick 70, the first entry; 730 is there so that the
        // choice is a real one.
        runtime->gameList = {installedGame(70, "Half-Life"), installedGame(730, "Counter-Strike 2")};
        runtime->benchmarkOutcome.second = kMeasuredProfile;
    }
    void TearDown() override {
        for (const std::string_view key : kOptimizerKeys) Defaults::removeName(key);
        Defaults::remove(prefs::kWhiskyToolPath);
    }

    // Folder paths are captured by value, but the runtime is reached through `this` and the HUD
    // settings by plain pointer. A store built from these sources must therefore be destroyed
    // before the fixture, which holds for a store local to a test body.
    StoreSources sources() {
        StoreSources result;
        result.supportFolder = [folder = support.path() / "Tolvane"] { return folder; };
        result.hostSnapshot = [] { return model::HostSnapshot{}; };
        result.scan = [] { return ScanResult{}; };
        result.activeBottle = [] { return QStringLiteral("Steam"); };
        result.bottleConfig = [folder = support.path()] { return folder / "bottle/cxbottle.conf"; };
        result.optimizerRuntime = [this] { return runtime; };
        result.engineServices = [] { return EngineServices::system(); };
        result.hudSettings = &hud;
        return result;
    }

    // Declared first and so destroyed last, after `hud`, whose callback reads this path.
    tolvane::testing::TempDir support;
    std::shared_ptr<ScriptedRuntime> runtime = std::make_shared<ScriptedRuntime>();
    HUDSettings hud{[this] { return support.path() / "hud/cxbottle.conf"; }};
};

// The automatic launch reloads the optimizer's games, waits while the benchmark measures and then launches
// the optimizer's selected game with the profile the benchmark derived, without extra arguments.
TEST_F(StudioStartupWiring, AutomaticLaunchDrivesTheStoresOptimizer) {
    TolvaneStore store(sources());
    const optimize::OptimizerModel& optimizer = *store.optimizer();
    bool finished = false;
    StartupRoutine routine(studioStartupServices(store));
    QObject::connect(&routine, &StartupRoutine::finished, [&finished] { finished = true; });

    // Must come before run(): with the runtime open the benchmark could finish before the checks
    // on the measuring state below.
    runtime->close();  // the benchmark measures until the test opens the runtime
    AutomationSettings settings;
    settings.autoLaunch = true;
    routine.run(settings, false);
    ASSERT_TRUE(eventually([&] { return runtime->benchmarkRuns == 1; }));
    EXPECT_EQ(optimizer.games().size(), 2u) << "the games were reloaded before the benchmark started";
    ASSERT_TRUE(optimizer.selectedGame());
    EXPECT_EQ(optimizer.selectedGame()->appID, 70u);
    EXPECT_TRUE(optimizer.state().isMeasuring());
    // Gives a premature launch time to show itself; without this wait the empty list would prove
    // little.
    optimize::testing::settle();
    EXPECT_TRUE(runtime->launches.empty()) << "nothing launches while the benchmark measures";
    EXPECT_FALSE(finished);

    runtime->open();
    ASSERT_TRUE(eventually([&] { return !runtime->launches.empty(); }));
    // Checked without a further wait, so the routine has to report its end no later than the
    // launch becomes visible here.
    EXPECT_TRUE(finished);
    EXPECT_EQ(runtime->launches.front().appID, 70u);
    EXPECT_TRUE(runtime->launches.front().extraArgs.empty());
    EXPECT_EQ(optimizer.profile(), kMeasuredProfile);
    EXPECT_FALSE(store.showTutorial()) << "the automatic launch skips the tour";
    store.flushWrites();
}

// The live verification writes the graphics switches into the chosen bottle (Direct3D through Metal) before it
// reads the bottle back; a bottle without Steam is left alone, and its flags read false.
TEST_F(StudioStartupWiring, LiveVerificationWritesTheGraphicsSwitchesIntoABottleWithSteam) {
    struct Case {
        const char* name;
        bool steamInBottle;
        // The spaces at both ends make the search match whole words: a longer key ending in
        // "metalFX" or a value that merely starts with "true" would not pass.
        const char* graphicsFlags;
    };
    const Case cases[] = {
        {"bottle with Steam", true, " metalFX=true metal4=true "},
        {"bottle without Steam", false, " metalFX=false metal4=false "},
    };
    for (const Case& c : cases) {
        // Both paths come from CrossOverEngine and not from the temporary folder, which is why
        // each round deletes the bottle's folder at its end.
        const fs::path config = CrossOverEngine::bottleConfigURL();
        const fs::path steam = CrossOverEngine::steamExecutable();
        writeText(config, "[EnvironmentVariables]\n");
        if (c.steamInBottle) {
            writeText(steam, "MZ");
        }
        StoreSources storeSources = sources();
        // Replaces the fixture's own config path, so that the switches are written to the same
        // config file this round has just created.
        storeSources.bottleConfig = [] { return CrossOverEngine::bottleConfigURL(); };
        storeSources.steamExecutable = [] { return CrossOverEngine::steamExecutable(); };
        TolvaneStore store(storeSources);

        std::vector<std::string> lines;
        std::optional<int> status;
        StartupServices services = studioStartupServices(store);
        // The replacements must be in place before the services are moved into the routine.
        // Recording the exit code keeps the test process alive and doubles as the sign that the
        // verification is over.
        services.printLine = [&lines](const std::string& line) { lines.push_back(line); };
        services.flush = [] {};
        services.exitProcess = [&status](int code) { status = code; };
        StartupTiming timing;
        timing.settle = std::chrono::milliseconds(2000);  // room for the writer thread on a busy machine
        StartupRoutine routine(std::move(services), timing);
        AutomationSettings settings;
        // The scan returns an empty result, so 730 is not found although the scripted runtime
        // lists it: hence exit code 1 and the empty brackets in the second line. The flags are
        // printed before that failure.
        settings.liveVerifyAppID = 730;
        routine.run(settings, false);
        ASSERT_TRUE(eventually([&status] { return status.has_value(); })) << c.name;
        EXPECT_EQ(status, 1) << c.name;
        ASSERT_EQ(lines.size(), 2u) << c.name;
        EXPECT_NE(lines[0].find(c.graphicsFlags), std::string::npos) << c.name << ": " << lines[0];
        EXPECT_EQ(lines[1], "LIVE_VERIFY_ERROR: appID 730 not found among []") << c.name;
        // Flushed before the folder is removed, so that no queued write is left to meet a deleted
        // bottle.
        store.flushWrites();
        fs::remove_all(config.parent_path());
    }
}

// The live verification names the account signed in to the bottle's Steam now, not the one the store saw at its
// last rescan.
TEST_F(StudioStartupWiring, LiveVerificationReadsTheSignedInAccountAfresh) {
    const fs::path loginUsers = CrossOverEngine::steamExecutable().parent_path() / "config" / "loginusers.vdf";
    TolvaneStore store(sources());
    const StartupServices services = studioStartupServices(store);
    EXPECT_EQ(services.signedInSteamAccount(), std::nullopt);
    // Written only after the store exists and the service has answered with nothing. The account
    // and persona names differ in case alone, so expecting "Gordon" also shows that the persona
    // name is the one reported.
    writeText(loginUsers, R"("users"
{
	"76561197960287930"
	{
		"AccountName"		"gordon"
		"PersonaName"		"Gordon"
		"MostRecent"		"1"
	}
}
)");
    EXPECT_EQ(services.signedInSteamAccount(), std::optional<std::string>("Gordon"));
    EXPECT_FALSE(store.steamAccount()->signedInSteamAccount()) << "the store has not rescanned";
    store.flushWrites();
    fs::remove_all(CrossOverEngine::bottleConfigURL().parent_path());
}

// Without CrossOver the live verification names the Wine bottle the detection chose for the Steam games.
TEST_F(StudioStartupWiring, LiveVerificationNamesTheWineBottleOfTheSteamGames) {
    // Set before the store is built, so the detection can find it. Both bottles below claim to
    // have Steam, and the fixture's active bottle is "Steam", so the answer "Games" cannot have
    // come from that source.
    Defaults::write(prefs::kSelectedWineBottle, QStringLiteral("Games"));
    const fs::path tool = support.path() / "bin/tolvane-wine-bottles";
    writeText(tool, "#!/bin/sh\n");
    fs::permissions(tool, fs::perms::owner_all);
    StoreSources withWine = sources();
    // Takes the place of the system's engine services, so the missing tool path written in SetUp
    // does not end this detection.
    withWine.engineServices = [tool] {
        EngineServices services;
        services.whiskyTool = [tool] { return tool; };
        services.whiskyBottles = [] { return std::vector<WhiskyBottle>{{"Games", "/w/Games"}, {"Steam", "/w/Steam"}}; };
        services.whiskySteamInstalled = [](const WhiskyBottle&) { return true; };
        return services;
    };
    TolvaneStore store(withWine);
    bool detected = false;
    store.appModel()->bootstrap([&detected] { detected = true; });
    // The bottle is known only once the detection has called back; asking for its name earlier
    // would race with it.
    ASSERT_TRUE(eventually([&] { return detected; }));
    EXPECT_EQ(studioStartupServices(store).bottleName(), "Games");
    // TearDown does not clear this key, so the test removes it itself.
    Defaults::remove(prefs::kSelectedWineBottle);
    store.flushWrites();
}

}  // namespace
}  // namespace tolvane::app::startup
