/*
 * Tests which path a reveal hands to the file manager and which notice it gives when it cannot.
 * The fixture supplies the callbacks: they record into shown and banners, and settingsFile decides
 * whether a settings target is known. Each test moves from one state of the folder to the next and
 * compares the lists as a whole.
 */
#include "app/librarypage/SteamGameReveal.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <filesystem>
#include <optional>
#include <vector>

#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

// A reveal over a temporary folder: what the file manager was asked to show and what the banner said.
class SteamGameRevealTest : public ::testing::Test {
protected:
    // Each call builds a new object over the same lists, so their contents add up within a test.
    // With canReveal false the reveal callback stays empty, as where no file manager can be asked.
    SteamGameReveal reveal(bool canReveal = true) {
        SteamGameReveal::Sources sources;
        if (canReveal) sources.reveal = [this](const fs::path& item) { shown.push_back(item); };
        sources.settingsTarget = [this](std::uint32_t appID) -> std::optional<optimize::SettingsTarget> {
            // Read at the time of the call, so a test can set settingsFile between two reveals.
            if (!settingsFile) return std::nullopt;
            return optimize::SettingsTarget{appID, "Tiny Game", *settingsFile, patchers::ConfigFormat::unrealINI, true};
        };
        sources.showBanner = [this](const QString& notice) { banners.push_back(notice); };
        return SteamGameReveal(std::move(sources));
    }

    SteamGame game(std::optional<fs::path> installFolder = std::nullopt) const {
        SteamGame result;
        result.appID = 4242;
        result.name = QStringLiteral("Tiny Game");
        if (installFolder)
            result.installFolderURL = QUrl::fromLocalFile(QString::fromStdString(installFolder->string()));
        return result;
    }

    tolvane::testing::TempDir folder;
    std::optional<fs::path> settingsFile;
    std::vector<fs::path> shown;
    std::vector<QString> banners;
};

TEST_F(SteamGameRevealTest, TheInstallFolderIsShownWhenTheGameHasOne) {
    const fs::path installed = folder.path() / "steamapps/common/TinyGame";
    reveal().revealGameFolder(game(installed));
    EXPECT_EQ(shown, std::vector<fs::path>{installed});
    EXPECT_TRUE(banners.empty());

    const QString missing = QStringLiteral("No local folder found for Tiny Game yet.");
    reveal().revealGameFolder(game());
    // A known folder without a reveal callback ends in the same notice as no folder at all, hence
    // two equal banners and still one shown path.
    reveal(false).revealGameFolder(game(installed));
    EXPECT_EQ(shown.size(), 1U);
    EXPECT_EQ(banners, (std::vector<QString>{missing, missing}));
}

TEST_F(SteamGameRevealTest, TheSettingsFileIsShownElseTheFolderThatWillHoldIt) {
    const fs::path file = folder.path() / "Config/Engine.ini";
    const QString notYet = QStringLiteral("Launch Tiny Game once so it creates its settings file.");

    reveal().revealGameSettingsFile(game());  // no settings file known: nothing to show or say
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(banners.empty());

    // The path is known now, but neither the file nor its folder exists, so only the notice
    // remains.
    settingsFile = file;
    reveal().revealGameSettingsFile(game());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(banners, std::vector<QString>{notYet});

    // With the folder alone present, the reveal shows Config itself and adds no banner.
    fs::create_directories(file.parent_path());
    reveal().revealGameSettingsFile(game());
    EXPECT_EQ(shown, std::vector<fs::path>{file.parent_path()});

    folder.write("Config/Engine.ini", "[Graphics]\n");
    reveal().revealGameSettingsFile(game());
    // The file exists, yet without a callback nothing is shown and the notice comes a second time.
    reveal(false).revealGameSettingsFile(game());
    EXPECT_EQ(shown, (std::vector<fs::path>{file.parent_path(), file}));
    EXPECT_EQ(banners, (std::vector<QString>{notYet, notYet}));
}

}  // namespace
}  // namespace tolvane::app
