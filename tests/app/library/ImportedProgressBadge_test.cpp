// The progress badge of the library's imported rows over a real profile manager: it follows the sealed ledger.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/artwork/ArtKeys.h"
#include "app/librarypage/LibraryModel.h"
#include "tests/app/librarypage/LibraryRig.h"
#include "tests/app/profile/ProfileRecords.h"
#include "tests/app/profile/ProfileVault.h"

namespace tolvane::app::gamer::testing {
namespace {

// An invalid value also turns into an empty string here, so an empty result means that the row
// shows nothing for that role.
QString roleText(LibraryList& list, int row, const char* role) {
    return list.data(list.index(row), list.roleNames().key(role)).toString();
}

// The library page's rig with a profile manager over a temporary vault.
class ImportedProgressBadgeTest : public app::testing::LibraryRig, public ProfileVault {
protected:
    // Bases are constructed in the order they are declared, so LibraryRig must stay first: the
    // folder has to exist before ProfileVault takes its path.
    ImportedProgressBadgeTest() : ProfileVault(folder.path()) {}
};

TEST_F(ImportedProgressBadgeTest, AnImportedGameShowsVerifiedOnceItsProgramIsFingerprinted) {
    const fs::path exe = folder.write("games/harbor.exe", "MZ harbor");
    const fs::path setup = folder.write("games/setup.exe", "MZ setup");
    makeManager();
    importedGames.setGames(
        {importedGame(exe, "Harbor"), importedGame(setup, "Setup", ImportedGameKind::windowsInstaller)});
    LibraryInputs given = libraryInputs();
    given.profile = manager.get();
    LibraryModel page(std::move(given), LibraryFilter::standalone);
    LibraryList& rows = *page.importedGames();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(roleText(rows, 0, "progressKind"), QString()) << "nothing known yet";
    EXPECT_EQ(roleText(rows, 0, "progressText"), QString());

    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    // One spy serves both rounds, since each wait needs a new emission. Waiting also makes sure
    // the session is open before the clock moves.
    QSignalSpy opened(manager.get(), &TolvaneProfileManager::verifiedSessionOpened);
    for (const auto& [file, title] : {std::pair{exe, "Harbor"}, std::pair{setup, "Setup"}}) {
        const QString target = QString::fromStdString(file.string());
        manager->beginVerifiedLocalSession(artwork::localArtKey(target), QString::fromUtf8(title), target);
        ASSERT_TRUE(opened.wait(5000));
        // Moving the uptime between begin and end gives the session a length without a real delay.
        uptime += 600;
        manager->endVerifiedSessionIfNeeded();
    }
    // Proves that the installer was fingerprinted as well, so its empty badge below comes from its
    // kind and not from a missing record.
    ASSERT_TRUE(manager->localGameProgress(importedGames.games()[1]).binarySHA256) << "the installer ran too";
    EXPECT_GE(changed.count(), 1) << "the rows are told";
    EXPECT_EQ(roleText(rows, 0, "progressKind"), QStringLiteral("verified"));
    EXPECT_EQ(roleText(rows, 0, "progressText"), QStringLiteral("Verified"));
    EXPECT_EQ(roleText(rows, 0, "progressTint"), QStringLiteral("green"));
    // Row 1 is the installer, which has the same kind of ledger record as row 0 and still stays
    // blank.
    EXPECT_EQ(roleText(rows, 1, "progressKind"), QString()) << "an installer never shows progress";
}

}  // namespace
}  // namespace tolvane::app::gamer::testing
