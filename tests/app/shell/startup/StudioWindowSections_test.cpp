#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <memory>

#include "app/sections/StudioSection.h"
#include "app/shell/StudioShell.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/support/LoggedWarnings.h"

namespace tolvane::app {
namespace {

// The item of that name among the visual descendants of `root`.
QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

// The real window over a real store, shown, with every warning logged meanwhile collected.
class StudioWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell->show());
        window = qobject_cast<QQuickWindow*>(shell->window());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void expectNoWarnings() {
        store.flushWrites();
        EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(QLatin1Char('\n')).toStdString();
    }

    testing::LoggedWarnings warnings;
    TolvaneStore store;
    std::unique_ptr<StudioShell> shell = std::make_unique<StudioShell>(store);
    QQuickWindow* window = nullptr;
};

// The real window over the real store: it is taken through every workspace section, through
// the store as the menus do, then closed and torn down, without a single warning from the views.
TEST_F(StudioWindow, EverySectionShowsAndTheWindowClosesWithoutWarnings) {
    // The shell opens at 1180 by 740, under the window's menu bar.
    auto* shellItem = findItem(window->contentItem(), QStringLiteral("mainShell"));
    ASSERT_NE(shellItem, nullptr);
    EXPECT_EQ(shellItem->width(), 1180);
    EXPECT_EQ(shellItem->height(), 740);

    for (const StudioSection section : kAllStudioSections) {
        store.setSelectedSection(section);
        QCoreApplication::processEvents();
        EXPECT_EQ(store.selectedSectionRaw(), rawText(section));
        // A frame of each section is drawn.
        EXPECT_TRUE(window->grabWindow().width() > 0) << rawText(section).toStdString();
    }
    store.setSelectedSection(StudioSection::home);
    QCoreApplication::processEvents();
    expectNoWarnings();

    // Closing tears every page down before its model; nothing is read from a model already gone.
    store.setSelectedSection(StudioSection::consoles);
    QCoreApplication::processEvents();
    window->close();
    shell.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    expectNoWarnings();
}

// The rail's HUD switch in the real window turns the store's HUD on and off.
TEST_F(StudioWindow, RailHUDSwitchFlipsTheStoresHUD) {
    auto* hud = findItem(window->contentItem(), QStringLiteral("utility.hud"));
    ASSERT_NE(hud, nullptr);
    const QPoint centre = hud->mapToScene(QPointF(hud->width() / 2, hud->height() / 2)).toPoint();

    const bool before = store.bottleSwitches()->hudVisible();
    QTest::mouseClick(window, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.bottleSwitches()->hudVisible() != before; }, 5000));
    EXPECT_EQ(hud->property("active").toBool(), store.bottleSwitches()->hudVisible());
    QTest::mouseClick(window, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.bottleSwitches()->hudVisible() == before; }, 5000));
    expectNoWarnings();
}

}  // namespace
}  // namespace tolvane::app
