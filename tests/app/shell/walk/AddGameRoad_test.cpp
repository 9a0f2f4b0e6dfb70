// Adding a game as a user adds one, in the real window over the real store and its import, on the scene graph the
// studio gets on an X server (OpenGL on Mesa's llvmpipe): the home page's empty shelf and the library's "Choose File
// or Folder…" open the add panel, its "Files…" opens the file chooser's dialog, and the file's row and the dialog's
// "Add to Tolvane" add the game. A Windows program, a console ROM and a disc image each end as an imported game.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/import/ImportedGame.h"
#include "app/platform/graphics/SoftwareRasterizerScene.h"
#include "app/sections/StudioSection.h"
#include "tests/app/launch/RecordedPrograms.h"
#include "tests/app/shell/StudioWindowFixture.h"
#include "tests/app/shell/walk/WindowWalk.h"
#include "tests/app/support/LoggedWarnings.h"

namespace tolvane::app::testing {
namespace {

namespace fs = std::filesystem;

// The first drawn item below `root` of that object name, or (with `text`) the first drawn button saying it.
QQuickItem* drawn(QQuickItem* root, const QString& name, const QString& text = QString()) {
    for (QQuickItem* item : drawnItemsBelow(root)) {
        if (!name.isEmpty() && item->objectName() == name) return item;
        if (!text.isEmpty() && item->inherits("QQuickAbstractButton") && item->property("text").toString() == text)
            return item;
    }
    return nullptr;
}

// The names of the files and folders a file dialog lists.
QString listedNames(QQuickItem* dialog) {
    QStringList names;
    for (const QQuickItem* item : drawnItemsBelow(dialog)) {
        const QString name = item->property("fileName").toString();
        if (!name.isEmpty()) names.append(name);
    }
    return names.join(QStringLiteral(", "));
}

class AddGameRoadTest : public StudioWindowFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under xvfb-run on Qt's X11 platform";
        platform::fitSceneGraphToSoftwareRasterizer();
        StudioWindowFixture::SetUp();
        rescan(store);
    }

    // Clicks the centre of `item` as drawn in the window.
    ::testing::AssertionResult click(QQuickItem* item, const char* what) {
        if (item == nullptr) return ::testing::AssertionFailure() << what << " is not drawn";
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        if (!QRectF(QPointF(0, 0), QSizeF(window->size())).contains(centre))
            return ::testing::AssertionFailure() << what << " lies outside the window";
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return ::testing::AssertionSuccess();
    }

    // The file chooser's dialog shown in the window now, or null.
    QObject* fileDialog() const {
        for (QObject* popup : openPopups(*window)) {
            if (popup->inherits("QQuickFileDialogImpl")) return popup;
        }
        return nullptr;
    }

    // With the add panel of `page` open: "Files…", then `file`'s row in the dialog and "Add to Tolvane"; the import
    // has then added the game.
    importer::ImportedGame addThroughThePanel(QQuickItem* page, const fs::path& file) {
        importer::ImportedGame added;
        addThroughThePanel(page, file, added);
        return added;
    }
    void addThroughThePanel(QQuickItem* page, const fs::path& file, importer::ImportedGame& added) {
        const std::vector<importer::ImportedGame> before = store.importedGames();
        QObject* panel = page->findChild<QObject*>(QStringLiteral("addGamePanel"));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->property("opened").toBool(); })) << "the add panel opens";
        auto* panelItem = qvariant_cast<QQuickItem*>(panel->property("contentItem"));
        ASSERT_TRUE(click(drawn(panelItem, QStringLiteral("chooseFilesButton")), "Files…"));
        QObject* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = fileDialog()) != nullptr; })) << "the dialog opens";
        // The dialog is shown at the folder the user goes to.
        auto* chooser = qvariant_cast<QObject*>(panel->property("filesChooser"));
        ASSERT_NE(chooser, nullptr);
        auto* publicDialog = qvariant_cast<QObject*>(chooser->property("dialog"));
        ASSERT_NE(publicDialog, nullptr);
        const QUrl downloads = QUrl::fromLocalFile(QString::fromStdString(file.parent_path()));
        publicDialog->setProperty("currentFolder", downloads);
        dialog->setProperty("currentFolder", downloads);
        QQuickItem* dialogItem = nullptr;
        for (QQuickItem* item : drawnItemsBelow(window->contentItem())) {
            if (item->parent() == dialog && item->inherits("QQuickPopupItem")) dialogItem = item;
        }
        ASSERT_NE(dialogItem, nullptr);
        const QString name = QString::fromStdString(file.filename().string());
        QQuickItem* row = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QQuickItem* item : drawnItemsBelow(dialogItem)) {
                if (item->property("fileName").toString() == name) return (row = item) != nullptr;
            }
            return false;
        })) << name.toStdString()
            << " is listed in " << listedNames(dialogItem).toStdString();
        ASSERT_TRUE(click(row, "the file's row"));
        ASSERT_TRUE(click(drawn(dialogItem, QString(), QStringLiteral("Add to Tolvane")), "Add to Tolvane"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.importedGames().size() > before.size(); }, 30000))
            << name.toStdString() << " was not imported";
        for (const importer::ImportedGame& game : store.importedGames()) {
            if (std::none_of(before.begin(), before.end(),
                             [&](const importer::ImportedGame& old) { return old.title == game.title; }))
                added = game;
        }
        EXPECT_FALSE(added.title.empty());
    }

    QQuickItem* shownPage(StudioSection section) {
        store.setSelectedSection(section);
        QQuickItem* page = nullptr;
        const QString name = QStringLiteral("page.") + rawText(section);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            page = window->findChild<QQuickItem*>(name);
            return page != nullptr && page->opacity() == 1;
        })) << name.toStdString();
        return page;
    }

    LoggedWarnings warnings;
};

TEST_F(AddGameRoadTest, AProgramARomAndADiscImageAddedThroughTheChoosersDialog) {
    const fs::path exe = folder.write("Downloads/Sky Harbor.exe", pe32());
    const fs::path rom = folder.write("Downloads/Cool_Game.nes", std::string("NES\x1A", 4) + std::string(40000, 'Z'));
    folder.write("src-Game_Disc/GAME/Game.exe", pe32());
    const fs::path iso = folder.path() / "Downloads/Game_Disc.iso";
    ASSERT_EQ(std::system(("xorriso -as mkisofs -V GAME_DISC -o '" + iso.string() + "' '" +
                           (folder.path() / "src-Game_Disc").string() + "' >/dev/null 2>&1")
                              .c_str()),
              0);

    // The home page's shelf of the most played games is empty before anything was played, and offers the panel.
    QQuickItem* home = shownPage(StudioSection::home);
    ASSERT_NE(home, nullptr);
    QQuickItem* mostPlayed = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (mostPlayed = drawn(home, QStringLiteral("shelfChip.Most Played"))) != nullptr; }));
    QTest::qWait(500);
    ASSERT_TRUE(click(mostPlayed, "Most Played"));
    QQuickItem* addLocalGame = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return (addLocalGame = drawn(home, QStringLiteral("emptyPrimary"))) != nullptr;
    })) << "the empty shelf's Add Local Game is drawn";
    QTest::qWait(500);
    ASSERT_TRUE(click(addLocalGame, "Add Local Game"));
    EXPECT_EQ(addThroughThePanel(home, rom).kind, importer::ImportedGameKind::consoleGame);

    // The library's import header offers it too, once for each file.
    for (const auto& [file, kind] : {std::pair{exe, importer::ImportedGameKind::windowsGame},
                                     std::pair{iso, importer::ImportedGameKind::windowsGame}}) {
        SCOPED_TRACE(file.filename().string());
        QQuickItem* library = shownPage(StudioSection::library);
        ASSERT_NE(library, nullptr);
        QQuickItem* localGames = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (localGames = drawn(library, QStringLiteral("filterPill.Custom"))) != nullptr; }));
        QTest::qWait(500);
        ASSERT_TRUE(click(localGames, "the local games' filter"));
        QQuickItem* choose = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return (choose = drawn(library, QStringLiteral("chooseFileOrFolderButton"))) != nullptr &&
                   choose->isEnabled();
        })) << "Choose File or Folder… is drawn and enabled";
        ASSERT_TRUE(click(choose, "Choose File or Folder…"));
        const importer::ImportedGame added = addThroughThePanel(library, file);
        EXPECT_EQ(added.kind, kind);
        if (file == iso) {
            EXPECT_EQ(added.sourceImagePath, iso.string()) << "the image was mounted and searched";
        }
    }
    EXPECT_EQ(store.importedGames().size(), 3u);

    shell.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace tolvane::app::testing
