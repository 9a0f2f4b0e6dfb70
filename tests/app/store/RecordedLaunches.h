/*
 * A fixture that boots a real TolvaneStore on temporary folders, a scripted runtime and recorded
 * launches. sources() gathers these, and make() builds the store from them and waits until it has
 * started. Most sources are lambdas that read the fixture when they are called, so scanned may
 * change between scans, but discTools decides which sources exist at all and must be set before
 * make().
 */
#pragma once

#include <gtest/gtest.h>

#include "app/launch/DirectLaunch.h"
#include "app/launch/DriveLinks.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/launch/RecordedPrograms.h"
#include "tests/app/launch/VirtualClock.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/support/AppTestingNamespace.h"

namespace tolvane::app::testing {

namespace fs = std::filesystem;
using optimize::testing::eventually;

// A store whose programs are recorded, not started: each run keeps its request and the call that ends it.
class RecordedLaunches : public ::testing::Test, public RecordedPrograms {
protected:
    virtual ~RecordedLaunches() = default;

    // Virtual because make() calls it: a derived fixture can override it to swap single sources
    // before the store is built.
    virtual StoreSources sources() {
        StoreSources s;
        s.supportFolder = [this] { return folder.path() / "support"; };
        s.hostSnapshot = [] { return model::HostSnapshot{}; };
        s.scan = [this] { return scanned; };
        s.activeBottle = [] { return QStringLiteral("Games"); };
        s.bottleConfig = [this] { return folder.path() / "bottles/Games/cxbottle.conf"; };
        s.optimizerRuntime = [] { return std::make_shared<optimize::testing::ScriptedRuntime>(); };
        s.engineServices = [this] { return engineServices(); };
        s.hudSettings = &hud;
        const launch::GameLauncher::Machine launches = machine();
        s.crossOverInstalled = launches.crossOverInstalled;
        s.hostedWine = launches.hostedWine;
        s.launchEnvironment = launches.launchEnvironment;
        s.nativeEnvironment = launches.nativeEnvironment;
        s.bottlesFolder = launches.bottlesFolder;
        s.openUrl = launches.openUrl;
        s.openLauncher = launches.openLauncher;
        s.runInWhisky = launches.runInWhisky;
        s.runProgram = launches.runProgram;
        s.stopPrograms = launches.stopPrograms;
        s.wallClock = clock.clock();
        // The optional is tested here once, yet the lambda reads through it at each call, so it
        // must stay set for as long as the store may ask for the tools.
        if (discTools) {
            s.discTools = [this] { return *discTools; };
            s.downloadsFolder = [this] { return folder.path() / "Downloads"; };
            s.linkBottleDrive = [this](const fs::path& volume) {
                launch::ensureDriveLink(folder.path() / "bottles/Games/dosdevices", volume);
            };
        }
        return s;
    }

    // The reference stays owned by the fixture: a second call replaces the store and ends the
    // first one. Bootstrapping reports through a callback, so the flag is polled until it turns
    // true.
    TolvaneStore& make() {
        fs::create_directories(folder.path() / "steam.exe");
        store = std::make_unique<TolvaneStore>(sources());
        bool booted = false;
        store->appModel()->bootstrap([&booted] { booted = true; });
        EXPECT_TRUE(eventually([&] { return booted; }));
        return *store;
    }

    ScanResult scanned;
    HUDSettings hud{[this] { return folder.path() / "hud.conf"; }};
    tolvane::testing::VirtualClock clock;
    // Given: discs are mounted at launch with these tools, companions found in the folder's Downloads and drive
    // letters made in the folder's bottles/Games.
    std::optional<platform::discs::DiscTools> discTools;
    // Declared last so that it is destroyed first: its sources point back at hud and at this
    // fixture's other members.
    std::unique_ptr<TolvaneStore> store;
};

}  // namespace tolvane::app::testing
