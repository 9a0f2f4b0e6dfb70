#include "app/optimize/SettingsApply.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <future>

#include "app/optimize/OptimizerSelfTest.h"
#include "app/optimize/SettingsFileLock.h"
#include "tests/app/optimize/FaultyFileSystem.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::optimize {
namespace {

namespace fs = std::filesystem;
using patchers::ConfigFormat;
using patchers::PatchError;
using patchers::PixelSize;

const model::GameProfile k4K{8, 8192, 60, "3840x2160", "FSR 2 Quality", "High", {}};

unsigned modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

class SettingsApply : public ::testing::Test {
protected:
    tolvane::testing::TempDir dir;
    testing::FaultyFileSystem files;
    std::optional<PixelSize> screen = PixelSize{2560, 1440};
    bool retina = false;
    bool running = false;
    int screenQueries = 0;

    ApplyFacts facts() {
        ApplyFacts facts;
        facts.screenSize = [this](const SettingsTarget&) {
            ++screenQueries;
            return screen;
        };
        facts.bottleRetinaModeEnabled = [this] { return retina; };
        facts.isGameRunning = [this](const SettingsTarget&) { return running; };
        facts.ramGiB = 16;
        facts.files = &files;
        return facts;
    }

    SettingsTarget xmlTarget(std::uint32_t appID = 1174180) {
        return SettingsTarget{appID, "Red Dead Redemption 2", dir.write("system.xml", kSelfTestSampleSettings),
                              ConfigFormat::rdr2XML, true};
    }
};

TEST_F(SettingsApply, FullScreenSizeByFillScreenRetinaAndAppID) {
    struct Case {
        const char* name;
        bool fillScreen;
        std::optional<PixelSize> given;
        std::optional<PixelSize> measured;
        bool retina;
        std::uint32_t appID;
        std::optional<std::string> note;
    };
    const std::vector<Case> cases = {
        {"given size wins over the screen", true, PixelSize{1728, 1117}, PixelSize{2560, 1440}, false, 1174180,
         "full screen 1728x1117 points, FSR Balanced"},
        {"fill screen takes the screen", true, std::nullopt, PixelSize{3024, 1964}, false, 1174180,
         "full screen 3024x1964 points, FSR Balanced"},
        {"fill screen without a screen passes nothing", true, std::nullopt, std::nullopt, false, 1174180, std::nullopt},
        {"oversized profile is clamped", false, std::nullopt, PixelSize{2560, 1440}, false, 1174180,
         "full screen 2560x1440 points, FSR Balanced"},
        {"retina mode: no clamp", false, std::nullopt, PixelSize{2560, 1440}, true, 1174180, std::nullopt},
        {"application id 0: no clamp", false, std::nullopt, PixelSize{2560, 1440}, false, 0, std::nullopt},
        {"profile fits the screen: no clamp", false, std::nullopt, PixelSize{3840, 2160}, false, 1174180, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen = c.measured;
        retina = c.retina;
        const patchers::FileWriteReport report =
            applyProfile(k4K, xmlTarget(c.appID), ApplyOptions{c.fillScreen, false, c.given, false}, facts());
        EXPECT_EQ(report.screenNote, c.note);
        EXPECT_TRUE(fs::exists(report.backupURL));
    }
}

TEST_F(SettingsApply, RunningGameIsRefusedUnlessForced) {
    running = true;
    const SettingsTarget target = xmlTarget();
    try {
        applyProfile(k4K, target, ApplyOptions{}, facts());
        FAIL() << "no refusal";
    } catch (const PatchError& error) {
        EXPECT_EQ(error.kind(), PatchError::Kind::gameRunning);
    }
    EXPECT_EQ(tolvane::testing::readFile(target.settingsURL), kSelfTestSampleSettings);
    applyProfile(k4K, target, ApplyOptions{false, true, std::nullopt, false}, facts());
    EXPECT_NE(tolvane::testing::readFile(target.settingsURL), kSelfTestSampleSettings);
}

// A settings file that is no XML document is never written: it keeps its bytes and its mode, whether or not the
// mode can be read, and a copy of it is set aside.
TEST_F(SettingsApply, XmlThatDoesNotParseIsLeftAsItIsWithItsPermissions) {
    const std::string broken = std::string(kSelfTestSampleSettings) + "\n<trailing>";
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "unknown mode" : "mode 600");
        const fs::path file = dir.write("broken.xml", broken);
        fs::permissions(file, static_cast<fs::perms>(0600));
        files.permissionsUnreadable = unreadable;
        const SettingsTarget target{1174180, "Red Dead Redemption 2", file, ConfigFormat::rdr2XML, true};
        try {
            applyProfile(k4K, target, ApplyOptions{}, facts());
            FAIL() << "the unparsable file was written";
        } catch (const PatchError& error) {
            EXPECT_EQ(error.kind(), PatchError::Kind::notUnderstood);
            EXPECT_EQ(tolvane::testing::readFile(error.backup()), broken);
        }
        EXPECT_EQ(tolvane::testing::readFile(file), broken);
        EXPECT_EQ(modeOf(file), 0600u);
    }
}

TEST_F(SettingsApply, IniGamesGetNoScreenSizeAndTheEngineLabel) {
    const fs::path file = dir.write("GameUserSettings.ini",
                                    "[/Script/Engine.GameUserSettings]\nResolutionSizeX=1920\nResolutionSizeY=1080\n"
                                    "FullscreenMode=1\nFrameRateLimit=30.000000\n");
    const SettingsTarget target{1808500, "Unreal Game", file, ConfigFormat::unrealINI, true};
    const patchers::FileWriteReport report =
        applyProfile(k4K, target, ApplyOptions{true, false, PixelSize{100, 100}, false}, facts());
    EXPECT_EQ(report.screenNote, "Unreal INI");
    EXPECT_TRUE(report.missingKeys.empty());
    EXPECT_FALSE(report.wasLocked);
    EXPECT_FALSE(report.changedKeys.empty());
    EXPECT_EQ(screenQueries, 0);
    EXPECT_NE(tolvane::testing::readFile(file).find("ResolutionSizeX=3840"), std::string::npos);
}

TEST_F(SettingsApply, MissingFileIsTheWritersFileMissingError) {
    const SettingsTarget target{1174180, "Red Dead Redemption 2", dir.path() / "none.xml", ConfigFormat::rdr2XML, true};
    try {
        applyProfile(k4K, target, ApplyOptions{}, facts());
        FAIL();
    } catch (const PatchError& error) {
        EXPECT_EQ(error.kind(), PatchError::Kind::fileMissing);
    }
}

// While one sequence holds a file, a second one on the same file (under another spelling) waits; one on another
// file does not.
TEST(SettingsFileLock, SerialisesOneFileOnly) {
    const tolvane::testing::TempDir dir;
    std::optional<SettingsFileLock> held(std::in_place, dir.path() / "system.xml");
    const auto lockInBackground = [](fs::path file) {
        return std::async(std::launch::async, [file] { const SettingsFileLock lock(file); });
    };
    auto other = lockInBackground(dir.path() / "other.xml");
    EXPECT_EQ(other.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    auto same = lockInBackground(dir.path() / "sub" / ".." / "system.xml");
    EXPECT_EQ(same.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    held.reset();
    EXPECT_EQ(same.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

}  // namespace
}  // namespace tolvane::app::optimize
