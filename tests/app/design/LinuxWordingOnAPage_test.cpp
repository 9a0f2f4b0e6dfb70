// The wording check over what a page draws: every text the items of a real card show, collected from its item tree,
// goes through the one rule for macOS-only words. The card as it ships holds none; a word planted in one of its texts
// is found and named.
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QVariant>

#include <string>
#include <vector>

#include "tests/app/support/WindowGolden.h"
#include "tests/support/LinuxWordingCheck.h"

namespace tolvane::app {
namespace {

// The telemetry page's card shown while no run was recorded: its heading, its explanation and its button.
const char kWordingScene[] = R"(import QtQuick
import Tolvane.Performance
Item {
    width: 760
    height: 420
    EmptyTelemetryCard {
        objectName: "card"
        width: 720
        model: QtObject { function checkLog() {} }
    }
}
)";

// The texts of the shown items below `item` that have a text, in the tree's order.
void collectShownTexts(const QQuickItem* item, std::vector<std::string>& texts) {
    if (!item->isVisible()) return;
    const QVariant text = item->property("text");
    if (text.isValid() && !text.toString().isEmpty()) texts.push_back(text.toString().toStdString());
    for (const QQuickItem* child : item->childItems()) collectShownTexts(child, texts);
}

// The item below `item` whose text is `text`, or null.
QQuickItem* itemWithText(QQuickItem* item, const QString& text) {
    if (item->property("text").toString() == text) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = itemWithText(child, text)) return found;
    }
    return nullptr;
}

TEST(LinuxWordingOnAPage, TheCheckFindsAWordPlantedInAPagesText) {
    tolvane::testing::GoldenScene scene;
    ASSERT_TRUE(scene.show(kWordingScene, {}, 760, 420));
    QQuickItem* card = scene.find(QStringLiteral("card"));
    ASSERT_NE(card, nullptr);

    std::vector<std::string> shipped;
    collectShownTexts(card, shipped);
    ASSERT_GE(shipped.size(), 3u) << "the card's heading, explanation and button";
    EXPECT_TRUE(tolvane::testing::textsWithMacOnlyWords(shipped).empty());

    QQuickItem* heading = itemWithText(card, QStringLiteral("No Session Telemetry Yet"));
    ASSERT_NE(heading, nullptr);
    heading->setProperty("text", QStringLiteral("No Whisky Session Telemetry Yet"));
    std::vector<std::string> planted;
    collectShownTexts(card, planted);
    EXPECT_EQ(tolvane::testing::textsWithMacOnlyWords(planted),
              std::vector<std::string>{"No Whisky Session Telemetry Yet [Whisky]"});
}

}  // namespace
}  // namespace tolvane::app
