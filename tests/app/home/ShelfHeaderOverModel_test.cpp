// The home shelf's header drawn over the real dashboard model and its inputs: the total play-time pill stands under
// Most Played only, from the moment the shelf is chosen.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>

#include <memory>

#include "tests/app/home/HomeRig.h"

namespace tolvane::app::home {
namespace {

class ShelfHeaderOverModelTest : public testing::HomeRig {};

TEST_F(ShelfHeaderOverModelTest, TheTotalPillFollowsTheShelfModeAtOnce) {
    writeBottle({{900020, "Played Here", 4, 1}});
    playtimeRecords[900020] = steam::SteamPlaytimeRecord{900020, 90, 0, std::nullopt};
    rescan();
    HomeDashboardModel model(inputs(), false, ShelfFilter::all);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(TOLVANE_QML_DIR));
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& found) { warnings += found; });
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Tolvane.Home\nShelfHeader { width: 900 }", QUrl());
    const std::unique_ptr<QObject> header(
        component.createWithInitialProperties({{"model", QVariant::fromValue(&model)}}));
    ASSERT_NE(header, nullptr) << component.errorString().toStdString();
    auto* pill = header->findChild<QQuickItem*>(QStringLiteral("playtimePill"));
    ASSERT_NE(pill, nullptr);
    const auto pillText = [pill] {
        if (!pill->isVisible()) return std::string();
        QStringList texts;
        for (QQuickItem* item : pill->findChildren<QQuickItem*>()) {
            const QVariant text = item->property("text");
            if (text.isValid()) texts.append(text.toString());
        }
        // The last text is the total's, after the symbol's.
        return texts.isEmpty() ? std::string("<no text>") : texts.last().toStdString();
    };

    struct Step {
        const char* mode;
        const char* shown;
    };
    // A change of the play time while All shows leaves it hidden; choosing a mode shows or hides it with no other
    // change. The game's minutes are the larger of Steam's 90 and the 30 played here.
    play(QStringLiteral("steam:900020"), std::chrono::minutes(30));
    QCoreApplication::processEvents();
    for (const Step& step : {Step{"All", ""}, Step{"Most Played", "1.5 hrs total"}, Step{"All", ""},
                             Step{"Installed", ""}, Step{"Most Played", "1.5 hrs total"}}) {
        model.setShelfModeText(QString::fromUtf8(step.mode));
        ASSERT_EQ(model.shelfModeText(), QString::fromUtf8(step.mode));
        EXPECT_EQ(pillText(), step.shown) << step.mode;
    }
    for (const QQmlError& warning : warnings) ADD_FAILURE() << warning.toString().toStdString();
}

}  // namespace
}  // namespace tolvane::app::home
