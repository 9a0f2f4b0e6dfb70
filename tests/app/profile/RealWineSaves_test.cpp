// Save discovery and backup in a prefix that Debian's Wine made itself: the saves go into the profile folders
// wineboot created (AppData's Roaming folder, and Documents, which Wine links to the home folder's), so the folders
// are wherever this Wine puts them, spelled as it spells them.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <unistd.h>
#include <fstream>
#include <memory>

#include "app/crossover/Bottles.h"
#include "app/crossover/RuntimeHost.h"
#include "app/profile/TolvaneProfileManager.h"
#include "core/ledger/SaveDiscovery.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/crossover/RealWineSupport.h"
#include "tests/app/profile/FakeSecretStore.h"
#include "tests/support/Prerequisite.h"

namespace tolvane::app::gamer {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::testing::onPath;
using app::testing::runToEnd;

class RealWineSaveDiscovery : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onPath("wine")) TOLVANE_SKIP_MISSING("wine");
        const std::string name = "Saves-" + std::to_string(::getpid());
        prefix_ = bottles_.addBottle(name, true);
        app::testing::BottleTree::choose(name);
        fs::create_directories(work_.path() / "home/Documents");
        wine_ = CrossOverEngine::plainWineEnvironment(prefix_);
        wine_["HOME"] = (work_.path() / "home").string();
        wine_["WINEDLLOVERRIDES"] = "mscoree,mshtml=";
        wine_["WINEDEBUG"] = "-all";
        wine_.erase("DISPLAY");
        ASSERT_EQ(runToEnd("wine", {"wineboot", "-i"}, wine_, 240s), 0);
    }
    void TearDown() override {
        if (!prefix_.empty()) runToEnd("wineserver", {"-k"}, wine_, 30s);
    }

    // Writes one save file under a folder of the Wine user's profile, through whatever links Wine made there.
    void writeSave(const std::string& user, const fs::path& underProfile, const std::string& bytes) {
        const fs::path file = prefix_ / "drive_c/users" / user / underProfile;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        ASSERT_EQ(tolvane::testing::readFile(file), bytes);
    }

    tolvane::testing::TempDir work_;
    app::testing::BottleTree bottles_;
    fs::path prefix_;
    CrossOverEngine::Environment wine_;
};

TEST_F(RealWineSaveDiscovery, FindsAndBacksUpSavesWineWrote) {
    const std::string user = CrossOverEngine::discoverWindowsUser();
    ASSERT_TRUE(fs::is_directory(prefix_ / "drive_c/users" / user / "AppData/Roaming")) << user;
    ASSERT_TRUE(fs::is_symlink(prefix_ / "drive_c/users" / user / "Documents")) << user;
    writeSave(user, "AppData/Roaming/Harbor Lights/slot1.sav", "slot one\r\n");
    writeSave(user, "Documents/Quay Runner/profile.dat", "quay\r\n");

    const ledger::SaveRoots roots{prefix_, user, work_.path() / "Zentaris/Saves", work_.path() / "data"};
    const auto harbor = ledger::locateSaveDirectory({ledger::SaveGameKind::windowsGame, "Harbor Lights"}, roots);
    ASSERT_TRUE(harbor);
    EXPECT_TRUE(fs::exists(*harbor / "slot1.sav"));
    const auto quay = ledger::locateSaveDirectory({ledger::SaveGameKind::windowsGame, "Quay Runner"}, roots);
    ASSERT_TRUE(quay);
    EXPECT_TRUE(fs::exists(*quay / "profile.dat"));
    EXPECT_FALSE(ledger::locateSaveDirectory({ledger::SaveGameKind::windowsGame, "Lantern Run"}, roots));

    // The vault pass backs both games' saves up from where Wine put them.
    TolvaneProfileManager manager(TolvaneProfileManager::Services{
        [this] { return work_.path() / "Vault"; }, std::make_shared<tolvane::testing::FakeSecretStore>(),
        [] { return 1000.0; },
        [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'765'843'200)); }});
    std::vector<importer::ImportedGame> games(2);
    games[0].title = "Harbor Lights";
    games[0].targetPath = (prefix_ / "drive_c/Games/Harbor/harbor.exe").string();
    games[1].title = "Quay Runner";
    games[1].targetPath = (prefix_ / "drive_c/Games/Quay/quay.exe").string();
    QSignalSpy finished(&manager, &TolvaneProfileManager::vaultSyncFinished);
    manager.syncVaultForImportedGames(games, prefix_, user);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(tolvane::testing::readFile(work_.path() / "Vault/Saves/Harbor Lights/Latest/slot1.sav"), "slot one\r\n");
    EXPECT_EQ(tolvane::testing::readFile(work_.path() / "Vault/Saves/Quay Runner/Latest/profile.dat"), "quay\r\n");
    EXPECT_EQ(manager.vaultSaveRecords().size(), 2u);
}

}  // namespace
}  // namespace tolvane::app::gamer
