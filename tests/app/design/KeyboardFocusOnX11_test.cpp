// The keyboard's focus as a keyboard user sees it: the real main window over the real store on an X server. Each Tab
// on the home page and on the setup tour's first step moves the focus to another control, and the window's pixels
// change around that control: it wears the design system's focus ring. The suite runs once on Qt Quick's software
// renderer and once on the OpenGL scene graph (Mesa under Xvfb), which draw the ring each in their own way.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <string>

#include "app/settings/Defaults.h"
#include "app/settings/PreferenceKeys.h"
#include "app/shell/StudioShell.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/support/ShownStudio.h"

namespace tolvane::app {
namespace {

using tolvane::testing::shownItem;

// Pixels that differ between two grabs of the window inside `area`.
int changedPixels(const QImage& before, const QImage& after, const QRect& area) {
    int count = 0;
    const QRect inside = area.intersected(before.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb a = before.pixel(x, y);
            const QRgb b = after.pixel(x, y);
            if (std::max(
                    {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 24)
                ++count;
        }
    }
    return count;
}

class KeyboardFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under xvfb-run on Qt's X11 platform";
        Defaults::write(prefs::kTutorialCompleted, false);
    }
    void TearDown() override { Defaults::remove(prefs::kTutorialCompleted); }

    QImage grab() {
        QTest::qWait(120);
        return window->grabWindow().convertToFormat(QImage::Format_RGB32);
    }

    // Presses Tab `presses` times; after each, the focus is on a shown control other than the one before, and the
    // pixels around that control (its rectangle grown by the ring's width and gap) are drawn anew. `inside` names the
    // item every focused control lies in.
    void expectEachTabDrawsTheFocus(int presses, QQuickItem* inside, const char* where) {
        QImage before = grab();
        const QQuickItem* previous = window->activeFocusItem();
        for (int press = 1; press <= presses; ++press) {
            QTest::keyClick(window, Qt::Key_Tab);
            const QImage after = grab();
            QQuickItem* focused = window->activeFocusItem();
            ASSERT_NE(focused, nullptr) << where << ", Tab " << press;
            EXPECT_NE(focused, previous) << where << ", Tab " << press << " left the focus where it was";
            EXPECT_TRUE(focused->isVisible()) << where << ", Tab " << press;
            EXPECT_TRUE(inside->isAncestorOf(focused))
                << where << ", Tab " << press << " went to " << focused->metaObject()->className();
            const QRect control = focused->mapRectToScene(QRectF(0, 0, focused->width(), focused->height())).toRect();
            const QRect ring = control.adjusted(-5, -5, 5, 5);
            // The ring's band: the grown rectangle without the control's inside, whose look may change with it.
            const int aroundIt =
                changedPixels(before, after, ring) - changedPixels(before, after, control.adjusted(2, 2, -2, -2));
            EXPECT_GT(aroundIt, (control.width() + control.height()) / 2)
                << where << ", Tab " << press << ": nothing drawn around the focused "
                << focused->metaObject()->className() << " " << focused->objectName().toStdString() << " at "
                << control.x() << "," << control.y() << " " << control.width() << "x" << control.height();
            before = after;
            previous = focused;
        }
    }

    QQuickWindow* window = nullptr;
};

TEST_F(KeyboardFocusTest, EachTabOnTheHomePageAndTheToursFirstStepDrawsTheFocusAroundTheNextControl) {
    TolvaneStore store;
    StudioShell shell(store);
    window = tolvane::testing::shownStudioAfterScan(shell, store);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(store.showTutorial());
    // The pointer rests off every control, so no hover look changes while the keys are pressed.
    const QPoint rest(window->width() - 1, window->height() - 1);
    QCursor::setPos(window->mapToGlobal(rest));
    QTest::mouseMove(window, rest);

    QQuickItem* home = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (home = shownItem(window->contentItem(), "page.home")) != nullptr; }, 10000))
        << "the window opens on the home page";
    expectEachTabDrawsTheFocus(20, window->contentItem(), "home page");

    QTest::keyClick(window, Qt::Key_T, Qt::ShiftModifier | Qt::ControlModifier);
    QQuickItem* tour = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (tour = shownItem(window->contentItem(), "tutorialView")) != nullptr; }, 10000));
    ASSERT_EQ(tour->property("tour").value<QObject*>()->property("step").toInt(), 0);
    QTest::qWait(600);
    expectEachTabDrawsTheFocus(14, tour, "the tour's first step");
}

}  // namespace
}  // namespace tolvane::app
