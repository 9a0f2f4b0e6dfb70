#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>

#include <memory>

#include "tests/app/librarypage/LibraryRig.h"

namespace tolvane::app {
namespace {

using testing::steamGame;

QStringList allTexts(QQuickItem* item) {
    QStringList texts;
    const QVariant text = item->property("text");
    if (text.isValid() && text.canConvert<QString>()) texts.append(text.toString());
    for (QQuickItem* child : item->childItems()) texts.append(allTexts(child));
    return texts;
}

class LibraryPageOverModelsTest : public testing::LibraryRig {};

// The library page over its real models: the inspector column and a catalogue title's detail
// sheet load and bind without a single QML warning, and show what the models derive.
TEST_F(LibraryPageOverModelsTest, ThePageDrawsTheInspectorAndTheSheetOverTheRealModelsWithoutWarnings) {
    scan.games = {steamGame(1091500, "Cyberpunk 2077"), steamGame(570, "Dota 2")};
    makeTunable(1091500);
    rescan();
    library.setSelectedGameID(1091500);
    LibraryModel model(libraryInputs(), LibraryFilter::all);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(TOLVANE_QML_DIR));
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& found) { warnings += found; });
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Tolvane.Library\nLibraryWorkspaceView { width: 1180; height: 740 }",
                      QUrl());
    std::unique_ptr<QObject> created(component.createWithInitialProperties({{"model", QVariant::fromValue(&model)}}));
    ASSERT_NE(created, nullptr) << component.errorString().toStdString();
    auto* page = qobject_cast<QQuickItem*>(created.get());
    ASSERT_NE(page, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(allTexts(page).contains(QStringLiteral("App ID 1091500")));

    // An override through the model reaches the editor's badge; a new selection the column.
    model.inspector()->chooseOverride(QStringLiteral("resolution"), QStringLiteral("2560x1440"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(allTexts(page).contains(QStringLiteral("Customized")));
    library.setSelectedGameID(570);
    QCoreApplication::processEvents();
    EXPECT_TRUE(allTexts(page).contains(QStringLiteral("App ID 570")));

    page->setProperty("inspectedStoreDef", QVariantMap{{"appID", 1091500}, {"title", "Cyberpunk 2077"}});
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.detail()->shown());
    // The bottle's playable copy: the sheet offers Play and the folder is unknown.
    auto* play = page->findChild<QQuickItem*>(QStringLiteral("detailPlay"));
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->isVisible());
    EXPECT_FALSE(page->findChild<QQuickItem*>(QStringLiteral("detailInstall"))->isVisible());
    page->setProperty("inspectedStoreDef", QVariant());
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.detail()->shown());

    for (const QQmlError& warning : warnings) ADD_FAILURE() << warning.toString().toStdString();
    created.reset();
}

}  // namespace
}  // namespace tolvane::app
