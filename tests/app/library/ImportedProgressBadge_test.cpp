// The progress badge of the library's imported rows over a real profile manager: it follows the sealed ledger.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/artwork/ArtKeys.h"
#include "app/librarypage/LibraryModel.h"
#include "app/shell/LibraryPageInputs.h"
#include "tests/app/profile/GamerProfileFixture.h"

namespace tolvane::app::gamer::testing {
namespace {

QString roleText(LibraryList& list, int row, const char* role) {
    return list.data(list.index(row), list.roleNames().key(role)).toString();
}

TEST_F(GamerProfileTest, AnImportedGameShowsVerifiedOnceItsProgramIsFingerprinted) {
    const fs::path exe = folder.write("games/harbor.exe", "MZ harbor");
    const fs::path setup = folder.write("games/setup.exe", "MZ setup");
    makeStore();
    store->setImportedGames(
        {importedGame(exe, "Harbor"), importedGame(setup, "Setup", ImportedGameKind::windowsInstaller)});
    LibraryModel library(libraryInputs(*store), LibraryFilter::standalone);
    LibraryList& rows = *library.importedGames();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(roleText(rows, 0, "progressKind"), QString()) << "nothing known yet";
    EXPECT_EQ(roleText(rows, 0, "progressText"), QString());

    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    QSignalSpy opened(manager.get(), &TolvaneProfileManager::verifiedSessionOpened);
    for (const auto& [file, title] : {std::pair{exe, "Harbor"}, std::pair{setup, "Setup"}}) {
        const QString target = QString::fromStdString(file.string());
        manager->beginVerifiedLocalSession(artwork::localArtKey(target), QString::fromUtf8(title), target);
        ASSERT_TRUE(opened.wait(5000));
        uptime += 600;
        manager->endVerifiedSessionIfNeeded();
    }
    ASSERT_TRUE(manager->localGameProgress(store->importedGames()[1]).binarySHA256) << "the installer ran too";
    EXPECT_GE(changed.count(), 1) << "the rows are told";
    EXPECT_EQ(roleText(rows, 0, "progressKind"), QStringLiteral("verified"));
    EXPECT_EQ(roleText(rows, 0, "progressText"), QStringLiteral("Verified"));
    EXPECT_EQ(roleText(rows, 0, "progressTint"), QStringLiteral("green"));
    EXPECT_EQ(roleText(rows, 1, "progressKind"), QString()) << "an installer never shows progress";
}

}  // namespace
}  // namespace tolvane::app::gamer::testing
