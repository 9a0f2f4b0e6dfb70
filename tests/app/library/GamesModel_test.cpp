/*
 * Checks the list model that exposes Steam games to views by role name, and how it reports a
 * replaced list. setGames is the one way in: it returns whether anything changed and picks the
 * narrowest signal, silence for equal lists, dataChanged for an edited row and a reset when the
 * list itself differs.
 */
#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "app/library/GamesModel.h"

namespace tolvane::app {
namespace {

SteamGame game(std::uint32_t appID, const char* name, steam::InstallState state = steam::InstallState::Installed) {
    SteamGame result;
    result.appID = appID;
    result.name = name;
    result.installState = state;
    return result;
}

TEST(GamesModel, RolesCarryTheRecord) {
    GamesModel model;
    // In fatal mode the tester aborts the run as soon as the model breaks a rule of Qt's item
    // model contract.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    SteamGame downloading = game(730, "Counter Arena", steam::InstallState::Downloading);
    // One byte of four gives the progress of 0.25 expected below; the installed game has no
    // progress, so its role returns an invalid QVariant.
    downloading.bytesDownloaded = 1;
    downloading.bytesToDownload = 4;
    downloading.detectedExecutable = "arena.exe";
    ASSERT_TRUE(model.setGames({game(570, "Lane Wars"), downloading}));
    const auto roles = model.roleNames();
    // Looks the role number up by its name, as QML does, so the test does not depend on the enum
    // values.
    const auto value = [&](int row, const QByteArray& role) { return model.data(model.index(row), roles.key(role)); };
    EXPECT_EQ(value(0, "name").toString(), "Lane Wars");
    EXPECT_TRUE(value(0, "isPlayable").toBool());
    EXPECT_FALSE(value(0, "downloadProgress").isValid());
    EXPECT_FALSE(value(0, "detectedExecutable").isValid());
    EXPECT_EQ(value(1, "appID").toUInt(), 730U);
    EXPECT_EQ(value(1, "installState").toString(), "downloading");
    EXPECT_EQ(value(1, "downloadProgress").toDouble(), 0.25);
    EXPECT_EQ(value(1, "detectedExecutable").toString(), "arena.exe");
    EXPECT_EQ(model.find(730)->name, "Counter Arena");
    EXPECT_EQ(model.find(1), nullptr);
}

TEST(GamesModel, ReplacingAnnouncesOnlyRealChanges) {
    GamesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setGames({game(1, "A"), game(2, "B")});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy count(&model, &GamesModel::countChanged);

    EXPECT_FALSE(model.setGames({game(1, "A"), game(2, "B")}));
    EXPECT_EQ(changed.count() + reset.count() + count.count(), 0);

    EXPECT_TRUE(model.setGames({game(1, "A"), game(2, "B2")}));
    ASSERT_EQ(changed.count(), 1);
    // Only the second row was edited, so the signal must start at row 1.
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(reset.count(), 0);

    // Going from two rows to one costs a single reset and one count signal.
    EXPECT_TRUE(model.setGames({game(3, "C")}));
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(model.rowCount(), 1);
}

}  // namespace
}  // namespace tolvane::app
