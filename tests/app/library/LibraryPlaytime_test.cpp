// Play time on the library page over its real models and real play-time tracker: each place shows the larger of
// Steam's minutes and the local record, and a credited session reaches them at once.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "app/artwork/ArtKeys.h"
#include "tests/app/librarypage/LibraryRig.h"

namespace tolvane::app {
namespace {

using std::chrono::minutes;
using testing::steamGame;

struct PlaytimeCase {
    std::uint32_t appID;
    const char* name;
    std::int64_t steamMinutes;
    std::int64_t localMinutes;
    const char* expected;
};

const PlaytimeCase kCases[] = {
    {570, "Dota 2", 59, 120, "2.0 hrs"},
    {730, "Counter-Strike 2", 90, 30, "1.5 hrs"},
    {1091500, "Cyberpunk 2077", 0, 45, "45 min"},
    {413150, "Stardew Valley", 0, 0, ""},
};

class LibraryPlaytimeTest : public testing::LibraryRig {
protected:
    // A session of the key credited with `length` on the rig's clock.
    void credit(const std::string& key, std::chrono::minutes length) {
        playtime.beginSession(key);
        now += length;
        playtime.endActiveSession(true);
    }

    // The page in a window of its size, so its views make a delegate for every game.
    std::unique_ptr<QObject> drawPage(QQmlEngine& engine, LibraryModel& model, const char* viewMode) {
        engine.addImportPath(QStringLiteral(TOLVANE_QML_DIR));
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& found) { warnings += found; });
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Tolvane.Library\nLibraryWorkspaceView { width: 1180; height: 900 }",
                          QUrl());
        std::unique_ptr<QObject> page(component.createWithInitialProperties(
            {{"model", QVariant::fromValue(&model)}, {"viewMode", QString::fromUtf8(viewMode)}}));
        EXPECT_NE(page, nullptr) << component.errorString().toStdString();
        if (auto* item = qobject_cast<QQuickItem*>(page.get())) item->setParentItem(window.contentItem());
        window.resize(1180, 900);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        return page;
    }

    // The drawn item of that name below `root`, delegates of the page's views included.
    static QQuickItem* drawnItem(QQuickItem* root, const QString& name) {
        for (QQuickItem* child : root->childItems()) {
            if (child->objectName() == name) return child;
            if (QQuickItem* found = drawnItem(child, name)) return found;
        }
        return nullptr;
    }

    // The text of the chip named `chip` inside the item named `holder`, empty while the chip is hidden.
    static std::string chipText(QObject* page, const QString& holder, const char* chip) {
        QQuickItem* item = drawnItem(qobject_cast<QQuickItem*>(page), holder);
        if (item == nullptr) return "<no " + holder.toStdString() + ">";
        QQuickItem* found = drawnItem(item, QString::fromUtf8(chip));
        if (found == nullptr) return std::string("<no ") + chip + ">";
        return found->isVisible() ? found->property("text").toString().toStdString() : std::string();
    }

    QQuickWindow window;
    QList<QQmlError> warnings;
};

TEST_F(LibraryPlaytimeTest, CardsRowsAndTheInspectorShowTheLargerOfSteamsAndTheLocalMinutes) {
    for (const PlaytimeCase& row : kCases) {
        scan.games.push_back(steamGame(row.appID, row.name));
        if (row.steamMinutes > 0)
            scan.playtimeRecords[row.appID] = steam::SteamPlaytimeRecord{row.appID, row.steamMinutes, 0, std::nullopt};
        if (row.localMinutes > 0) credit("steam:" + std::to_string(row.appID), minutes(row.localMinutes));
    }
    rescan();
    LibraryModel model(libraryInputs(), LibraryFilter::all, verdictSource());
    ASSERT_EQ(model.games()->rowCount(), 4);

    for (const char* viewMode : {"grid", "list"}) {
        QQmlEngine engine;
        const std::unique_ptr<QObject> page = drawPage(engine, model, viewMode);
        ASSERT_NE(page, nullptr);
        const QString holder =
            std::string_view(viewMode) == "grid" ? QStringLiteral("gameCard.%1") : QStringLiteral("gameRow.%1");
        for (const PlaytimeCase& row : kCases) {
            EXPECT_EQ(chipText(page.get(), holder.arg(row.appID), "playtimeChip"), row.expected)
                << viewMode << " " << row.name;
            library.setSelectedGameID(row.appID);
            QCoreApplication::processEvents();
            const QString inspector = std::string_view(row.expected).empty()
                                          ? QString()
                                          : QString::fromUtf8(row.expected) + QStringLiteral(" played");
            EXPECT_EQ(model.inspector()->gameFacts().value(QStringLiteral("playtimeText")).toString().toStdString(),
                      inspector.toStdString())
                << row.name;
        }

        // A session credited while the page shows: 120 + 60 local minutes read 3.0 hrs at once.
        if (std::string_view(viewMode) == "list") {
            credit("steam:570", minutes(60));
            QCoreApplication::processEvents();
            EXPECT_EQ(chipText(page.get(), holder.arg(570), "playtimeChip"), "3.0 hrs");
        }
    }
    for (const QQmlError& warning : warnings) ADD_FAILURE() << warning.toString().toStdString();
}

// An imported game's row carries its local play time as a badge from its first minute.
TEST_F(LibraryPlaytimeTest, AnImportedGameShowsItsLocalPlayTimeBadge) {
    const std::filesystem::path harbor = folder.path() / "games" / "Harbor.exe";
    const std::filesystem::path beacon = folder.path() / "games" / "Beacon.exe";
    const auto key = [](const std::filesystem::path& file) {
        return artwork::localArtKey(QString::fromStdString(file.string())).toStdString();
    };
    credit(key(harbor), minutes(90));
    std::vector<importer::ImportedGame> games(2);
    games[0].title = "Harbor";
    games[0].targetPath = harbor.string();
    games[1].title = "Beacon";
    games[1].targetPath = beacon.string();
    importedGames.setGames(games);
    LibraryModel model(libraryInputs(), LibraryFilter::standalone, verdictSource());
    const QString harborRow = QStringLiteral("importedRow.") + QString::fromStdString(games[0].id.text());
    const QString beaconRow = QStringLiteral("importedRow.") + QString::fromStdString(games[1].id.text());

    QQmlEngine engine;
    const std::unique_ptr<QObject> page = drawPage(engine, model, "grid");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(chipText(page.get(), harborRow, "playtimeBadge"), "1.5 hrs");
    EXPECT_EQ(chipText(page.get(), beaconRow, "playtimeBadge"), "") << "never played";

    credit(key(beacon), minutes(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(chipText(page.get(), beaconRow, "playtimeBadge"), "1 min");
    for (const QQmlError& warning : warnings) ADD_FAILURE() << warning.toString().toStdString();
}

}  // namespace
}  // namespace tolvane::app
