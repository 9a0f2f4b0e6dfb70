/*
 * Exercises the edits of a bottle's configuration file, from building the variables to the guarded
 * write on disk. An apply refuses a missing file or a running game, keeps a one-time backup,
 * writes the patched text and reads it back, restoring the old text on a mismatch.
 * FaultyFileSystem makes a chosen step fail so that errors along this path can be seen. File
 * contents and directory listings in a temporary folder then show what was changed or left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "core/patchers/BottleConfigPatcher.h"
#include "core/patchers/EnvironmentSection.h"
#include "core/patchers/HUDVariables.h"
#include "tests/core/patchers/FaultyFileSystem.h"
#include "tests/support/TempDir.h"

namespace tolvane::patchers {
namespace {

using model::GraphicsBackendID;
using testing::FaultyFileSystem;
using Step = FaultyFileSystem::Step;

// Five lines, with the environment section last and a final line break. The starts_with check and
// the line count in the overlap test depend on this shape.
const std::string kConfig =
    "[Bottle]\n\"Template\" = \"win10_64\"\n\n[EnvironmentVariables]\n\"WINEDEBUG\" = \"-all\"\n";

class BottleConfigPatcherTest : public ::testing::Test {
protected:
    BottleConfigPatcherTest() : config(dir.write("cxbottle.conf", kConfig)) {}

    // Turns the PatchError of a fixed apply (visible, not compact) into a value; nullopt means the
    // apply succeeded. Exceptions of other types pass through and fail the test.
    std::optional<PatchError> applyHUDFailing(bool isRunning, FileSystem& files = localFileSystem()) {
        try {
            BottleConfigPatcher::applyHUD(true, false, config, isRunning, "Elden Ring", files);
        } catch (const PatchError& error) {
            return error;
        }
        return std::nullopt;
    }

    // Must stay declared before config: members are initialised in declaration order, and config's
    // initialiser calls dir.write.
    testing::TempDir dir;
    Path config;
};

TEST_F(BottleConfigPatcherTest, FirstApplyKeepsTheOneTimeBackupAndTheMode) {
    // Set by hand so that a replacement file created with default permissions would show.
    localFileSystem().setPermissions(config, 0640);
    BottleConfigPatcher::applyHUD(true, true, config, false, "the game");
    EXPECT_EQ(testing::readFile(dir.path() / "cxbottle.conf.tolvane-backup"), kConfig);
    EXPECT_EQ(*localFileSystem().permissions(config), 0640u);
    const std::string afterFirst = testing::readFile(config);
    EXPECT_EQ(BottleConfigPatcher::readHUDState(afterFirst), (HUDState{true, true, true, "0.28", "top_right"}));
    EXPECT_TRUE(afterFirst.starts_with(kConfig));  // the new lines follow the section's last line

    BottleConfigPatcher::applyGraphicsAndHUD(GraphicsBackendID::dxmt, 144, true, false, true, false, false, false,
                                             dir.path() / "Logs", config, false, "the game");
    // Still the text from before the first apply. Had the second apply renewed the backup, the
    // original would be lost.
    EXPECT_EQ(testing::readFile(dir.path() / "cxbottle.conf.tolvane-backup"), kConfig);
    const GraphicsState graphics = BottleConfigPatcher::readGraphicsState(testing::readFile(config));
    // The rate of 144 passed above is written as 120, just as 99 becomes 60 in the
    // GraphicsVariables test.
    EXPECT_EQ(graphics,
              (GraphicsState{"dxmt", true, true, false,
                             "d3d11.preferredMaxFrameRate=120;d3d11.metalSpatialUpscaleFactor=1.33;", true, false}));
    // Exactly two names, so no temporary file from the writes is left behind.
    EXPECT_EQ(testing::sortedNames(dir.path()),
              (std::vector<std::string>{"cxbottle.conf", "cxbottle.conf.tolvane-backup"}));
    // MangoHud's variables stand beside the Metal HUD's, its frame log sent to the folder given.
    const std::string afterSecond = testing::readFile(config);
    // The overlay is hidden here, but MangoHud still has to run to write its log, so MANGOHUD is 1
    // and no_display hides the picture.
    EXPECT_EQ(BottleConfigPatcher::value("MANGOHUD", afterSecond), "1");
    EXPECT_EQ(BottleConfigPatcher::value("MANGOHUD_CONFIG", afterSecond),
              "position=top-right,no_display,output_folder=" + (dir.path() / "Logs").string() +
                  ",autostart_log=1,log_duration=30,log_interval=0");
    EXPECT_EQ(BottleConfigPatcher::value("MTL_HUD_LOG_ENABLED", afterSecond), "1");
}

struct MangoHudCase {
    // Becomes the test's name suffix, which GoogleTest limits to letters, digits and underscores
    // and requires to be unique.
    const char* name;
    bool visible;
    bool compact;
    bool logging;
    std::string folder;
    std::string mangohud;
    std::string config;
};

class MangoHudVariablesTest : public ::testing::TestWithParam<MangoHudCase> {};

TEST_P(MangoHudVariablesTest, FollowTheHUDSwitches) {
    const MangoHudCase& c = GetParam();
    EXPECT_EQ(mangohud_variables(c.visible, c.compact, c.logging, c.folder),
              (SettingPairs{{"MANGOHUD", c.mangohud}, {"MANGOHUD_CONFIG", c.config}}));
}

// Starts with a comma because it is appended to the position part, and repeats the folder the
// logging cases pass.
constexpr const char* kLogging =
    ",output_folder=/home/ann/Logs/MangoHud,autostart_log=1,log_duration=30,log_interval=0";

// MANGOHUD is 1 when the overlay is visible or a log can be written. A log needs its switch and a
// folder the setting can hold: an empty one, or one with a comma, which would split the
// comma-separated list, drops the log keys. Thus /home/a,b/Logs with a hidden overlay ends at 0,
// while a visible overlay without a folder stays at 1.
INSTANTIATE_TEST_SUITE_P(
    Switches, MangoHudVariablesTest,
    ::testing::Values(
        MangoHudCase{"CompactOverlayAndLog", true, true, true, "/home/ann/Logs/MangoHud", "1",
                     std::string("position=top-right,hud_compact") + kLogging},
        MangoHudCase{"FullOverlayAndLog", true, false, true, "/home/ann/Logs/MangoHud", "1",
                     std::string("position=top-right") + kLogging},
        MangoHudCase{"LogOnly", false, true, true, "/home/ann/Logs/MangoHud", "1",
                     std::string("position=top-right,hud_compact,no_display") + kLogging},
        MangoHudCase{"Neither", false, false, false, "/home/ann/Logs/MangoHud", "0", "position=top-right,no_display"},
        MangoHudCase{"OverlayWithoutAFolder", true, false, true, "", "1", "position=top-right"},
        MangoHudCase{"LogOnlyWithoutAFolder", false, false, true, "", "0", "position=top-right,no_display"},
        MangoHudCase{"AFolderTheListCannotHold", false, false, true, "/home/a,b/Logs", "0",
                     "position=top-right,no_display"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BottleConfigPatcherTest, RefusalsTouchNothing) {
    const auto running = applyHUDFailing(true);
    ASSERT_TRUE(running);
    EXPECT_EQ(*running, PatchError::gameRunning(PatchTarget::bottleConfig, "Elden Ring"));
    EXPECT_STREQ(running->what(), "Close Elden Ring before changing the bottle's configuration.");
    EXPECT_EQ(testing::readFile(config), kConfig);
    // Not even the backup may appear when the apply is refused.
    EXPECT_EQ(testing::sortedNames(dir.path()), std::vector<std::string>{"cxbottle.conf"});

    std::filesystem::remove(config);
    // The game counts as running here as well, so fileMissing shows that the missing file is
    // reported ahead of the running game.
    const auto missing = applyHUDFailing(true);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind(), PatchError::Kind::fileMissing);
    config = dir.path() / "no-such-bottle" / "cxbottle.conf";
    EXPECT_EQ(applyHUDFailing(false), PatchError::fileMissing(PatchTarget::bottleConfig, "Elden Ring"));
}

TEST_F(BottleConfigPatcherTest, ReadBackMismatchPutsThePreviousTextBack) {
    FaultyFileSystem files;
    // The first read fetches the text to patch; the second is the check after the write, and its
    // altered result must lead to a restore.
    files.tamperRead(2);
    const auto error = applyHUDFailing(false, files);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), PatchError::Kind::verificationFailed);
    EXPECT_EQ(testing::readFile(config), kConfig);
}

TEST_F(BottleConfigPatcherTest, FailedRestoreIsNotReportedAsRestored) {
    FaultyFileSystem files;
    files.tamperRead(2);
    files.failCall(Step::writeAtomically, 2);  // the first write succeeds, writing the old text back fails
    const auto error = applyHUDFailing(false, files);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), PatchError::Kind::restoreFailed);
    // The old text could not be written back, so the message must not claim it was; the backup
    // still has the original.
    EXPECT_EQ(std::string(error->what()).find("were restored"), std::string::npos);
    EXPECT_EQ(testing::readFile(dir.path() / "cxbottle.conf.tolvane-backup"), kConfig);
}

TEST_F(BottleConfigPatcherTest, FailedBackupLeavesTheConfigurationUntouched) {
    FaultyFileSystem files;
    files.failCall(Step::copyExclusively, 1);
    // The error of the copy arrives unwrapped, not as a PatchError, so applyHUDFailing would not
    // catch it. The copy comes before the write, which is why the configuration keeps its text.
    EXPECT_THROW(BottleConfigPatcher::applyHUD(true, false, config, false, "the game", files),
                 std::filesystem::filesystem_error);
    EXPECT_EQ(testing::readFile(config), kConfig);
    EXPECT_EQ(testing::sortedNames(dir.path()), std::vector<std::string>{"cxbottle.conf"});
}

// Two writers of one file, each adding its own marker variable with every write: a lost update would drop a
// marker, a torn file would break the section.
TEST_F(BottleConfigPatcherTest, OverlappingAppliesLoseNothing) {
    constexpr int kWrites = 100;
    std::atomic<int> failedWrites = 0;
    const auto writer = [&](const std::string& name, bool visible, bool compact) {
        for (int i = 0; i < kWrites; ++i) {
            // Each write carries the full HUD set of its own layout, so the two threads keep
            // overwriting the same keys while the numbered markers add up.
            SettingPairs updates = BottleConfigPatcher::hudVariables(visible, compact, true);
            updates.emplace_back(name + "_" + std::to_string(i), std::to_string(i));
            // An exception leaving a thread's function ends the process through std::terminate, so
            // it is counted here and checked after the joins.
            try {
                BottleConfigPatcher::applyEnvironmentVariables(updates, config, false, "the game");
            } catch (const std::exception&) {
                ++failedWrites;
            }
        }
    };
    std::thread first(writer, "FIRST", true, false);
    std::thread second(writer, "SECOND", false, true);
    first.join();
    second.join();
    EXPECT_EQ(failedWrites, 0);

    const std::string text = testing::readFile(config);
    for (const std::string name : {"FIRST", "SECOND"}) {
        for (int i = 0; i < kWrites; ++i) {
            EXPECT_EQ(BottleConfigPatcher::value(name + "_" + std::to_string(i), text), std::to_string(i)) << name << i;
        }
    }
    // Either thread may finish last, but the state must be one writer's whole set: visible with
    // scale 0.35, or hidden and compact with 0.28. A mixture fails both tests.
    const HUDState state = BottleConfigPatcher::readHUDState(text);
    const bool firstWasLast = state == HUDState{true, true, false, "0.35", "top_right"};
    const bool secondWasLast = state.overlayEnabled == false && state.compact && state.scale == "0.28";
    EXPECT_TRUE(firstWasLast || secondWasLast) << text;
    // The five lines of the file, one marker line per write, the ten Metal HUD variables of both layouts and
    // MangoHud's two.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5 + 2 * kWrites + 10 + 2);
    EXPECT_EQ(testing::readFile(dir.path() / "cxbottle.conf.tolvane-backup"), kConfig);
    EXPECT_EQ(testing::sortedNames(dir.path()).size(), 2u);
}

TEST(BottleConfigPatcherVariables, GraphicsVariables) {
    const auto dxvk = BottleConfigPatcher::graphicsVariables(GraphicsBackendID::dxvk, 99, false, false, false, false);
    EXPECT_EQ(dxvk, (SettingPairs{{"WINEMSYNC", "1"},
                                  {"WINEESYNC", "0"},
                                  {"CX_GRAPHICS_BACKEND", "dxvk"},
                                  {"D3DM_VENDOR_ID", "0x106b"},
                                  {"D3DM_ENABLE_METALFX", "0"},
                                  {"D3DM_MTL4", "0"},
                                  {"DXMT_CONFIG", "d3d11.preferredMaxFrameRate=60;"},
                                  {"DXMT_METALFX_SPATIAL_SWAPCHAIN", "0"}}));
    const auto venus = BottleConfigPatcher::graphicsVariables(GraphicsBackendID::venus, 144, true, true, true, true);
    // The positions follow the list expected for dxvk above: 2 is CX_GRAPHICS_BACKEND and 6 is
    // DXMT_CONFIG. Venus is written as d3dmetal.
    EXPECT_EQ(venus[2].second, "d3dmetal");
    EXPECT_EQ(venus[6].second, "d3d11.preferredMaxFrameRate=120;d3d11.metalSpatialUpscaleFactor=1.33;");
    EXPECT_EQ(venus.back(), (std::pair<std::string, std::string>{"ROSETTA_ADVERTISE_AVX", "1"}));

    // AVX advertising off writes nothing for it, so an earlier "1" stays.
    const std::string withAvx = "[EnvironmentVariables]\n\"ROSETTA_ADVERTISE_AVX\" = \"1\"";
    const std::string patched = BottleConfigPatcher::patchEnvironmentVariables(withAvx, dxvk);
    EXPECT_TRUE(BottleConfigPatcher::readGraphicsState(patched).advertiseAVX);
}

TEST(BottleConfigPatcherVariables, LibraryEditHoldsNoPlaceholder) {
    // In C++ source "\\(key)" stands for the text \(key). The whole line is dropped, not filled
    // in.
    const std::string text =
        BottleConfigPatcher::patch("[EnvironmentVariables]\n\"\\(key)\" = \"\\(value)\"", true, false, true);
    EXPECT_EQ(BottleConfigPatcher::value("MTL_HUD_ENABLED", text), "1");
    EXPECT_EQ(text.find("\\(key)"), std::string::npos);
}

TEST(LibraryHUDApply, SharesTheGuardedWriteWithItsOwnMessages) {
    testing::TempDir dir;
    const Path config = dir.write("cxbottle.conf", kConfig);
    try {
        apply_hud(config, true, false, true, "Elden Ring");
        ADD_FAILURE();
    } catch (const PatchError& error) {
        EXPECT_EQ(error.kind(), PatchError::Kind::gameRunning);
        EXPECT_STREQ(error.what(), "Close Elden Ring before changing the bottle's MangoHud configuration.");
    }
    // Hidden but compact: the compact layout is written even with the overlay off, at the
    // library's scale of 0.6 instead of the application's 0.28.
    apply_hud(config, false, true, false, "Elden Ring");
    EXPECT_EQ(value_of(testing::readFile(config), "MTL_HUD_SCALE", kLibrarySectionRules), "0.6");
    EXPECT_EQ(testing::readFile(dir.path() / "cxbottle.conf.tolvane-backup"), kConfig);

    FaultyFileSystem files;
    files.failCall(Step::writeAtomically, 1, true);
    // The failing write surfaces as a PatchError, unlike the failing backup copy, which passes
    // through as filesystem_error.
    EXPECT_THROW(apply_hud(config, true, false, false, "Elden Ring", files), PatchError);
    std::filesystem::remove(config);
    try {
        apply_hud(config, true, false, false, "Elden Ring");
        ADD_FAILURE();
    } catch (const PatchError& error) {
        EXPECT_EQ(error.kind(), PatchError::Kind::fileMissing);
    }
}

}  // namespace
}  // namespace tolvane::patchers
