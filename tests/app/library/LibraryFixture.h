/*
 * Gives library tests a store whose outside sources are replaced by fields of the fixture. A test
 * sets those fields, builds a store from sources(), and calls rescan to make the store read them.
 * The callbacks capture the fixture and read its fields when called, so later edits count, but the
 * store must not outlive the fixture.
 */
#pragma once

#include <QSignalSpy>

#include <filesystem>
#include <map>
#include <memory>

#include "app/librarypage/LibraryModel.h"
#include "app/shell/LibraryPageInputs.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/library/SteamGames.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/support/AppTestingNamespace.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::testing {

// A store over a temporary folder whose rescans publish `scan`, with a scripted optimizer runtime (its targets
// are the bottle's settings files) and a Whisky tool that exists, so a Windows engine counts as installed.
class LibraryFixture : public ::testing::Test {
protected:
    StoreSources sources() {
        StoreSources result;
        result.supportFolder = [this] { return folder.path() / "Tolvane"; };
        result.hostSnapshot = [] { return model::HostSnapshot{}; };
        // Returns the current value at each call, so a test changes the scan field and rescans to
        // publish new games.
        result.scan = [this] { return scan; };
        result.activeBottle = [] { return QStringLiteral("Steam"); };
        result.bottleConfig = [this] { return folder.path() / "bottle/cxbottle.conf"; };
        result.engineServices = [this] {
            EngineServices services;
            services.whiskyTool = [this] { return whiskyTool; };
            return services;
        };
        // Hands out the same shared runtime each time, so targets added by makeTunable reach a
        // store that already exists.
        result.optimizerRuntime = [this] { return runtime; };
        result.hudSettings = &hud;
        return result;
    }

    // Publishes `scan` through one full rescan.
    void rescan(TolvaneStore& store) {
        // The spy must be connected before the refresh starts, or a quick finish could be missed.
        QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
        store.refreshEverything(false);
        ASSERT_TRUE(finished.wait(10000));
    }

    void makeTunable(std::uint32_t appID) {
        // Keyed by app ID, so a second call for the same game replaces its target.
        runtime->targets[appID] = optimize::SettingsTarget{appID, "Tuned", folder.path() / "settings.ini",
                                                           patchers::ConfigFormat::unrealINI, true};
    }

    ::tolvane::testing::TempDir folder;
    ScanResult scan;
    std::filesystem::path whiskyTool = "/bin/sh";
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime =
        std::make_shared<optimize::testing::ScriptedRuntime>();
    // The path is worked out on demand from the folder, which is declared earlier and so destroyed
    // later.
    HUDSettings hud{[this] { return folder.path() / "hud/cxbottle.conf"; }};
    std::map<std::uint32_t, offline::OfflineVerdict> verdicts;
    LibraryModel::OfflineVerdicts verdictSource() {
        return [this](std::uint32_t appID) -> std::optional<offline::OfflineVerdict> {
            const auto found = verdicts.find(appID);
            // A game without an entry has no verdict, which is distinct from having a negative
            // one.
            if (found == verdicts.end()) return std::nullopt;
            return found->second;
        };
    }
};

}  // namespace tolvane::app::testing
