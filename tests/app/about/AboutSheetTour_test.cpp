// The about sheet's tour button in the real window over the real store: the sheet goes first, then the tour comes,
// and it is the tour that is left open.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <string>
#include <vector>

#include "app/store/TolvaneStore.h"
#include "tests/app/shell/StudioWindowFixture.h"

namespace tolvane::app {
namespace {

using AboutSheetTourTest = testing::StudioWindowFixture;

TEST_F(AboutSheetTourTest, TheTourButtonDismissesTheSheetThenOpensTheTour) {
    std::vector<std::string> order;
    QObject::connect(&store, &TolvaneStore::showLegalChanged, [&] {
        if (!store.showLegal()) order.emplace_back("dismissed");
    });
    QObject::connect(&store, &TolvaneStore::showTutorialChanged, [&] {
        if (store.showTutorial()) order.emplace_back("tour");
    });
    store.setShowLegal(true);
    QQuickItem* button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        button = window->findChild<QQuickItem*>(QStringLiteral("runTour"));
        return button != nullptr && button->isVisible() && button->width() > 0;
    }));
    QTest::qWait(400);
    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->findChild<QQuickItem*>(QStringLiteral("tutorialView")); }));
    EXPECT_EQ(order, (std::vector<std::string>{"dismissed", "tour"}));
    EXPECT_FALSE(store.showLegal());
    EXPECT_TRUE(store.showTutorial());
}

}  // namespace
}  // namespace tolvane::app
