/*
 * Checks when the model reports that no Windows engine is available, using stubbed services and
 * real files in a temporary folder. The first test reads the answer before and after a detection
 * for a table of machines; the second runs no detection and changes the disk between two reads.
 * Together they separate the two sources of the answer: the Whisky tool is looked up on disk at
 * the read, while CrossOver counts once bootstrap has finished.
 */
#include "app/engine/AppModel.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

// Whether the rail may say that no Windows engine is there: CrossOver (with Steam) not detected, and the
// Whisky tool not an executable file, looked at again on each read.
TEST(AppModelEngineMissing, FollowsCrossOverDetectionAndTheWhiskyTool) {
    struct Case {
        const char* name;
        bool crossOverWithSteam;
        const char* whiskyTool;  // "none", "plain file" or "executable"
        bool missingBefore;
        bool missingAfter;
    };
    // The last row is the one whose answer changes: before bootstrap CrossOver is not yet known,
    // so true, and afterwards it is detected, so false. An executable tool gives false at both
    // reads.
    const Case cases[] = {
        {"nothing installed", false, "none", true, true},
        {"Whisky tool that cannot be executed", false, "plain file", true, true},
        {"executable Whisky tool", false, "executable", false, false},
        {"CrossOver with Steam, no Whisky", true, "none", true, false},
    };
    for (const Case& c : cases) {
        const testing::TempDir root;
        const fs::path tool = root.path() / "Whisky/whisky";
        if (std::string_view(c.whiskyTool) != "none") {
            root.write("Whisky/whisky", "#!/bin/sh\n");
            // This call replaces the whole mode, so owner_read leaves the file without an execute
            // bit and owner_all grants it.
            fs::permissions(
                tool, std::string_view(c.whiskyTool) == "executable" ? fs::perms::owner_all : fs::perms::owner_read);
        }
        const fs::path steam = root.path() / "bottles/Steam/drive_c/Program Files (x86)/Steam/steam.exe";
        if (c.crossOverWithSteam) root.write("bottles/Steam/drive_c/Program Files (x86)/Steam/steam.exe", "MZ");
        EngineServices services;
        services.crossOverInstalled = [&c] { return c.crossOverWithSteam; };
        services.steamExecutable = [steam] { return steam; };
        services.whiskyTool = [tool] { return tool; };

        SteamLibrary library;
        AppModel model(library, services, HostFacts{});
        EXPECT_EQ(model.windowsEngineMissing(), c.missingBefore) << c.name;
        QSignalSpy announced(&model, &AppModel::windowsEngineMissingChanged);
        bool done = false;
        model.bootstrap([&done] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 10000)) << c.name;
        EXPECT_EQ(model.isCrossOver(), c.crossOverWithSteam) << c.name;
        EXPECT_EQ(model.windowsEngineMissing(), c.missingAfter) << c.name;
        // Holds for the rows whose answer stays the same too, so the signal marks the end of
        // detection and not a changed value.
        EXPECT_GE(announced.count(), 1) << c.name << ": the detection's end is announced";
    }
}

TEST(AppModelEngineMissing, ToolInstalledLaterCountsAtTheNextRead) {
    const testing::TempDir root;
    const fs::path tool = root.path() / "whisky";
    EngineServices services;
    services.whiskyTool = [tool] { return tool; };
    SteamLibrary library;
    const AppModel model(library, services, HostFacts{});
    EXPECT_TRUE(model.windowsEngineMissing());
    root.write("whisky", "#!/bin/sh\n");
    fs::permissions(tool, fs::perms::owner_all);
    EXPECT_FALSE(model.windowsEngineMissing());
}

}  // namespace
}  // namespace tolvane::app
