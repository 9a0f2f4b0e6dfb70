#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QList>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRect>
#include <QTest>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/shots/PendingPictures.h"
#include "app/shots/ThemeSwitch.h"
#include "tests/support/TempDir.h"

namespace tolvane::testing {

// Pixels whose largest channel difference is over `channelTolerance`, outside `ignored`; every pixel when the
// sizes differ.
inline int goldenOutliers(const QImage& actual, const QImage& expected, int channelTolerance = 10,
                          const QRect& ignored = QRect()) {
    if (actual.size() != expected.size()) return actual.width() * actual.height();
    int count = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (ignored.contains(x, y)) continue;
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            const int difference =
                std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)), std::abs(qBlue(a) - qBlue(e))});
            if (difference > channelTolerance) ++count;
        }
    }
    return count;
}

// Compares the window, once its pictures have loaded and the pointer rests in its bottom right corner, with
// tests/golden/<file>; allows up to `outlierLimit` differing pixels, and leaves out the window's `ignored`
// rectangle (a picture that moves). On a mismatch the rendering is written as <name>.actual.png into the working
// folder.
inline void expectWindowMatchesGolden(QQuickWindow& window, const std::string& file, int outlierLimit = 12,
                                      const QRect& ignored = QRect()) {
    const QPoint rest(window.width() - 1, window.height() - 1);
    QCursor::setPos(window.mapToGlobal(rest));
    QTest::mouseMove(&window, rest);
    QTest::qWait(300);
    EXPECT_TRUE(tolvane::app::shots::awaitPictures(*window.contentItem(), std::chrono::seconds(10)))
        << file << ": a picture never finished loading";
    QTest::qWait(50);
    const QImage actual = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    const QImage expected =
        QImage(QString::fromStdString(testDataPath("golden/" + file).string())).convertToFormat(QImage::Format_RGB32);
    const int found = expected.isNull() ? -1 : goldenOutliers(actual, expected, 10, ignored);
    if (found < 0 || found > outlierLimit) {
        const std::string written = file.substr(0, file.size() - 4) + ".actual.png";
        actual.save(QString::fromStdString(written));
        ADD_FAILURE() << file << ": " << (found < 0 ? "no screenshot" : std::to_string(found) + " pixels differ")
                      << "; the rendering was written to " << written;
    }
}

// A QML scene shown alone in a frameless window of a fixed size, every QML warning of its engine collected, for
// comparisons with screenshots.
class GoldenScene {
public:
    GoldenScene() {
        engine_.addImportPath(QStringLiteral(TOLVANE_QML_DIR));
        QObject::connect(&engine_, &QQmlEngine::warnings,
                         [this](const QList<QQmlError>& found) { warnings_ += found; });
    }

    // Creates the scene from `qml` with the given initial properties, sized to the window, and waits until the
    // window is exposed. Fails with the component's errors when the scene cannot be made.
    ::testing::AssertionResult show(const QByteArray& qml, const QVariantMap& properties, int width, int height) {
        QQmlComponent component(&engine_);
        component.setData(qml, QUrl());
        scene_.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        if (!scene_) return ::testing::AssertionFailure() << component.errorString().toStdString();
        window_ = std::make_unique<QQuickWindow>();
        window_->setFlags(Qt::Window | Qt::FramelessWindowHint);
        window_->setGeometry(0, 0, width, height);
        scene_->setSize(QSizeF(width, height));
        scene_->setParentItem(window_->contentItem());
        window_->show();
        if (!QTest::qWaitForWindowExposed(window_.get())) return ::testing::AssertionFailure() << "never exposed";
        return ::testing::AssertionSuccess();
    }

    // Draws the scene as the screenshot renderer does (the entrance animations off), or live as in a user's
    // window; holds from before the scene is shown, so its first frame draws as every later one.
    void setScreenshotMode(bool on) {
        screenshotMode_ =
            tolvane::app::shots::holdThemeProperty(engine_, QStringLiteral("disableEntranceAnimations"), on);
        EXPECT_NE(screenshotMode_, nullptr) << "the design system cannot be reached";
    }

    // The scene's engine, for image providers a scene needs before it is shown.
    QQmlEngine& engine() { return engine_; }
    QQuickItem* scene() const { return scene_.get(); }
    QQuickWindow* window() const { return window_.get(); }
    // The scene's descendant of that object name, or null.
    QQuickItem* find(const QString& name) const { return scene_ ? scene_->findChild<QQuickItem*>(name) : nullptr; }

    // Clicks the centre of the first visible item of that object name in the window's item tree, as a user clicks
    // what the window draws there; fails when there is none or its centre lies outside the window. "a/b" names the
    // first visible b below the first visible a.
    ::testing::AssertionResult clickCentreOf(const QString& name) {
        const QQuickItem* item = window_ ? window_->contentItem() : nullptr;
        for (const QString& step : name.split(QLatin1Char('/'))) {
            if (item != nullptr) item = drawnItem(item, step);
        }
        if (item == nullptr) return ::testing::AssertionFailure() << name.toStdString() << " is not drawn";
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        if (!QRect(QPoint(0, 0), window_->size()).contains(centre)) {
            return ::testing::AssertionFailure() << name.toStdString() << " lies outside the window";
        }
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::qWait(50);
        return ::testing::AssertionSuccess();
    }

    // Compares the window with tests/golden/<file> (see expectWindowMatchesGolden) and fails on every QML warning
    // logged so far.
    void expectMatches(const std::string& file, int outlierLimit = 12, const QRect& ignored = QRect()) {
        if (!window_) {
            ADD_FAILURE() << file << ": no scene shown";
            return;
        }
        expectWindowMatchesGolden(*window_, file, outlierLimit, ignored);
        expectNoWarnings();
    }

    // Fails on every QML warning logged so far.
    void expectNoWarnings() const {
        for (const QQmlError& warning : warnings_) ADD_FAILURE() << warning.toString().toStdString();
    }

private:
    static const QQuickItem* drawnItem(const QQuickItem* item, const QString& name) {
        if (!item->isVisible()) return nullptr;
        if (item->objectName() == name) return item;
        for (const QQuickItem* child : item->childItems()) {
            if (const QQuickItem* found = drawnItem(child, name)) return found;
        }
        return nullptr;
    }

    QQmlEngine engine_;
    std::unique_ptr<QObject> screenshotMode_;
    QList<QQmlError> warnings_;
    std::unique_ptr<QQuickItem> scene_;
    std::unique_ptr<QQuickWindow> window_;
};

// The name of a golden test's drawing mode (a parameter that is true in screenshot mode), for
// INSTANTIATE_TEST_SUITE_P over ::testing::Values(true, false): every golden is drawn both ways against one file.
inline std::string drawingModeName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "InScreenshotMode" : "DrawnLive";
}

}  // namespace tolvane::testing
