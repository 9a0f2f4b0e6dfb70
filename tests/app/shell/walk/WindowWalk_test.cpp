// The whole studio window walked as a user's hands would walk it, over the real store and the program's own web games
// part, on the scene graph the program picks on the machine it runs on (under xvfb-run: OpenGL on Mesa's llvmpipe):
// every section's page and the sheets reached from it, the window's menus and the settings window's tabs. Every
// enabled control is pressed, every text field typed into and cleared, every design-system control turned disabled
// and back while shown. Nothing may crash and nothing may print a warning; every text shown is written, one a line,
// to walked-texts.txt in the test's temporary folder.
#include "tests/app/shell/walk/WindowWalk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

#include "app/platform/graphics/SoftwareRasterizerScene.h"
#include "app/sections/StudioSection.h"
#include "app/shell/PageModels.h"
#include "app/webgames/WebGamesStudio.h"
#include "tests/app/shell/StudioWindowFixture.h"
#include "tests/app/shell/walk/StudioStart.h"
#include "tests/app/support/LoggedWarnings.h"
#include "tests/support/LinuxWordingCheck.h"

namespace tolvane::app::testing {

namespace {

// The engine's QML module notes three of its own types as it registers them (Qt 6.4); the notes say nothing about the
// project's files, so the module is registered before warnings count.
void registerWebEngineModule() {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport QtWebEngine\nQtObject {}\n", QUrl());
    delete component.create();
}

QStringList lastWalkedTexts;

bool inherits(const QObject* object, const char* className) { return object != nullptr && object->inherits(className); }

// A QML type's class name without the engine's numbering ("GlassButton_QMLTYPE_12" is "GlassButton").
QString typeName(const QMetaObject* meta) {
    static const QRegularExpression numbering(QStringLiteral("_QML(TYPE)?_[0-9]+$"));
    return QString::fromLatin1(meta->className()).remove(numbering);
}

qreal drawnOpacity(const QQuickItem* item) {
    qreal opacity = 1;
    for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) opacity *= at->opacity();
    return opacity;
}

void collectDrawn(QQuickItem* item, std::vector<QQuickItem*>& items) {
    if (!item->isVisible() || item->opacity() <= 0) return;
    items.push_back(item);
    for (QQuickItem* child : item->childItems()) collectDrawn(child, items);
}

// The popup an item belongs to (its popup item's owner), or null.
QObject* popupOf(const QQuickItem* item) {
    for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
        if (inherits(at->parent(), "QQuickPopup")) return at->parent();
    }
    return nullptr;
}

bool isFileDialog(const QObject* popup) {
    return inherits(popup, "QQuickFileDialogImpl") || inherits(popup, "QQuickFolderDialogImpl");
}

bool isTextField(const QQuickItem* item) {
    return (inherits(item, "QQuickTextInput") || inherits(item, "QQuickTextEdit")) &&
           !item->property("readOnly").toBool();
}

bool isControl(const QQuickItem* item) {
    return inherits(item, "QQuickAbstractButton") || inherits(item, "QQuickComboBox") ||
           inherits(item, "QQuickSlider") || inherits(item, "QQuickSpinBox") || inherits(item, "QQuickMouseArea") ||
           isTextField(item);
}

// The presses that close what they stand in (a sheet's Done, a panel's Cancel) come after the others of their place.
bool closes(const QQuickItem* item) {
    static const QRegularExpression closing(QStringLiteral("^(Done|Close|Cancel|Not Now|Skip|Dismiss|OK)\\b"));
    return closing.match(item->property("text").toString()).hasMatch();
}

void sendKey(QQuickItem* item, int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(item, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(item, &release);
}

}  // namespace

std::vector<QQuickItem*> drawnItemsBelow(QQuickItem* root) {
    std::vector<QQuickItem*> items;
    if (root != nullptr) collectDrawn(root, items);
    return items;
}

QStringList walkedTexts() { return lastWalkedTexts; }

std::vector<QObject*> openPopups(QQuickWindow& window) {
    std::vector<QObject*> popups;
    for (QQuickItem* child : window.contentItem()->childItems()) {
        if (!inherits(child, "QQuickOverlay")) continue;
        for (QQuickItem* popupItem : child->childItems()) {
            QObject* popup = popupItem->parent();
            if (inherits(popup, "QQuickPopup") && popup->property("opened").toBool()) popups.push_back(popup);
        }
    }
    return popups;
}

WindowWalk::WindowWalk(QQuickWindow& window) : window_(window) {
    const QDir design(QStringLiteral(TOLVANE_SOURCE_DIR "/app/qml/design"));
    for (const QString& file : design.entryList({QStringLiteral("*.qml")})) designTypes_.append(file.chopped(4));
}

std::vector<QQuickItem*> WindowWalk::shownItems() const {
    std::vector<QQuickItem*> items;
    for (QQuickItem* item : drawnItemsBelow(window_.contentItem())) {
        if (!isFileDialog(popupOf(item))) items.push_back(item);
    }
    return items;
}

std::string WindowWalk::keyOf(const QQuickItem* item) const {
    QString key = item->property("text").toString();
    for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
        key.prepend((at->objectName().isEmpty() ? typeName(at->metaObject()) : at->objectName()) + QLatin1Char('/'));
    }
    return key.toStdString();
}

bool WindowWalk::isDesignControl(const QQuickItem* item) const {
    for (const QMetaObject* meta = item->metaObject(); meta != nullptr; meta = meta->superClass()) {
        if (designTypes_.contains(typeName(meta))) return true;
    }
    return false;
}

void WindowWalk::drawFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        QSignalSpy swapped(&window_, &QQuickWindow::frameSwapped);
        window_.update();
        if (!swapped.wait(250)) QCoreApplication::processEvents();
    }
}

void WindowWalk::press(QQuickItem* item) {
    ++presses_;
    // A press may take down the control itself (a row that goes once acted on).
    const QPointer<QQuickItem> control = item;
    const QPointF centre = control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
    const bool inWindow = QRectF(QPointF(0, 0), QSizeF(window_.size())).contains(centre);
    if (inherits(control, "QQuickAbstractButton")) {
        QSignalSpy clicked(control, SIGNAL(clicked()));
        if (inWindow) QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        // A control drawn outside the window's part shown now, or under another, is pressed as its own click would.
        if (clicked.isEmpty() && !control.isNull()) {
            if (control->property("checkable").toBool()) {
                QMetaObject::invokeMethod(control, "toggle");
                QMetaObject::invokeMethod(control, "toggled");
            }
            QMetaObject::invokeMethod(control, "clicked");
        }
    } else if (inherits(control, "QQuickSlider") || inherits(control, "QQuickSpinBox")) {
        const char* changed = inherits(control, "QQuickSlider") ? "moved" : "valueModified";
        for (const char* step : {"increase", "decrease"}) {
            QMetaObject::invokeMethod(control, step);
            QMetaObject::invokeMethod(control, changed);
        }
    } else if (inWindow) {
        QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    QTest::qWait(30);
}

void WindowWalk::typeIntoAndClear(QQuickItem* field) {
    ++presses_;
    const QString before = field->property("text").toString();
    QMetaObject::invokeMethod(field, "forceActiveFocus");
    for (const QChar character : QStringLiteral("walk"))
        sendKey(field, Qt::Key_A + (character.unicode() - 'a'), character);
    drawFrames(1);
    collectTexts();
    QMetaObject::invokeMethod(field, "selectAll");
    sendKey(field, Qt::Key_Backspace);
    drawFrames(1);
    collectTexts();
    if (!before.isEmpty()) {
        QMetaObject::invokeMethod(field, "insert", Q_ARG(int, 0), Q_ARG(QString, before));
        drawFrames(1);
    }
}

void WindowWalk::walk(const std::function<void()>& restore, const std::function<bool(const QQuickItem*)>& inPlace,
                      int limit) {
    // A popup whose rows have not all been pressed yet is opened again by what opened it.
    std::vector<std::pair<QPointer<QQuickItem>, QPointer<QObject>>> openers;
    for (int step = 0; step < limit; ++step) {
        const std::vector<QQuickItem*> items = shownItems();
        collectTexts();
        std::vector<QQuickItem*> candidates;
        for (QQuickItem* item : items) {
            if (isControl(item) && item->isEnabled() && item->width() > 0 && item->height() > 0 &&
                drawnOpacity(item) > 0 && inPlace(item) && !done_.count(keyOf(item)))
                candidates.push_back(item);
        }
        // What a popup shows first, then the rest; the presses that close their place last.
        std::stable_sort(candidates.begin(), candidates.end(), [](const QQuickItem* a, const QQuickItem* b) {
            return std::pair(popupOf(a) == nullptr, closes(a)) < std::pair(popupOf(b) == nullptr, closes(b));
        });
        const std::vector<QObject*> popupsBefore = openPopups(window_);
        QPointer<QQuickItem> next = candidates.empty() ? nullptr : candidates.front();
        if (next.isNull()) {
            // Reopen a popup closed by one of its rows, for the rows still unpressed; its opener is pressed again.
            while (!openers.empty() && (openers.back().first.isNull() || openers.back().second.isNull()))
                openers.pop_back();
            if (openers.empty()) return;
            QPointer<QQuickItem> opener = openers.back().first;
            openers.pop_back();
            if (opener->isVisible() && opener->isEnabled()) press(opener);
            restore();
            continue;
        }
        done_.insert(keyOf(next));
        if (isTextField(next)) {
            typeIntoAndClear(next);
        } else {
            press(next);
        }
        for (QObject* popup : openPopups(window_)) {
            if (isFileDialog(popup)) {
                QMetaObject::invokeMethod(popup, "close");
            } else if (std::find(popupsBefore.begin(), popupsBefore.end(), popup) == popupsBefore.end() && next) {
                openers.emplace_back(next, popup);
            }
        }
        collectTexts();
        restore();
    }
    ADD_FAILURE() << "the walk stopped after " << limit << " presses with controls left unpressed";
}

void WindowWalk::disableAndEnableDesignControls() {
    std::vector<QPointer<QQuickItem>> turned;
    for (QQuickItem* item : shownItems()) {
        if (item->isEnabled() && isDesignControl(item)) turned.emplace_back(item);
    }
    for (const QPointer<QQuickItem>& item : turned) {
        if (item) item->setEnabled(false);
    }
    drawFrames(3);
    collectTexts();
    for (const QPointer<QQuickItem>& item : turned) {
        if (item) item->setEnabled(true);
    }
    drawFrames(3);
}

void WindowWalk::collectTexts() {
    for (const QQuickItem* item : shownItems()) {
        if (!inherits(item, "QQuickText") && !inherits(item, "QQuickTextInput") && !inherits(item, "QQuickTextEdit"))
            continue;
        for (const char* name : {"text", "placeholderText"}) {
            for (const QString& line : item->property(name).toString().split(QLatin1Char('\n'))) {
                if (!line.trimmed().isEmpty()) texts_.insert(line);
            }
        }
    }
}

void WindowWalk::closePopups() {
    for (QObject* popup : openPopups(window_)) QMetaObject::invokeMethod(popup, "close");
    drawFrames(1);
}

void WindowWalk::addTexts(const QStringList& texts) {
    for (const QString& text : texts) texts_.insert(text);
}

QStringList WindowWalk::texts() const {
    QStringList sorted(texts_.begin(), texts_.end());
    sorted.sort();
    return sorted;
}

namespace {

// Records every address the desktop would have been asked to open: the walk opens no browser and no file manager.
class DesktopOpens : public QObject {
    Q_OBJECT

public:
    DesktopOpens() {
        for (const char* scheme : {"http", "https", "file", "steam", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~DesktopOpens() override {
        for (const char* scheme : {"http", "https", "file", "steam", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

// Closes the widgets' modal dialogs (a toolkit chooser runs one of its own) as a user who cancels them would: their
// rows are the machine's folders.
class ModalDialogCloser : public QObject {
public:
    ModalDialogCloser() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                titles.append(dialog->windowTitle());
                dialog->reject();
            }
        });
        timer_.start(100);
    }
    QStringList titles;

private:
    QTimer timer_;
};

class WindowWalkTest : public StudioWindowFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(studioStartSettled);
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under xvfb-run on Qt's X11 platform";
        // The scene graph as the program sets it up on this machine's renderer.
        platform::fitSceneGraphToSoftwareRasterizer();
        registerWebEngineModule();
        warnings.emplace();
        scan.games = {steamGame(620, "Portal 2"), steamGame(400, "Portal", steam::InstallState::UpdateRequired)};
        webgames::studioExtension().attach(store, shell->pageModels());
        StudioWindowFixture::SetUp();
        rescan(store);
    }

    // Waits until the page of that name has eased in, then each of its parts, and has stopped making parts: a page
    // may make them over a few frames.
    bool awaitPage(const QString& page) {
        const bool easedIn = QTest::qWaitFor([&] {
            auto* item = window->findChild<QQuickItem*>(page);
            if (item == nullptr || drawnOpacity(item) != 1) return false;
            for (const QQuickItem* part : drawnItemsBelow(item)) {
                if (typeName(part->metaObject()) == QStringLiteral("TLEntrance") && part->property("shown").toBool() &&
                    part->property("contentOpacity").toReal() < 1)
                    return false;
            }
            return true;
        });
        std::size_t parts = 0;
        return easedIn && QTest::qWaitFor([&] {
                   const std::size_t now = drawnItemsBelow(window->findChild<QQuickItem*>(page)).size();
                   const bool settled = now == parts && now > 1;
                   parts = now;
                   QTest::qWait(100);
                   return settled;
               });
    }

    void hideSheets() {
        store.setShowGamerProfile(false);
        store.setShowLegal(false);
        store.setShowTutorial(false);
    }

    QQuickWindow* settingsWindow() const { return qvariant_cast<QQuickWindow*>(window->property("settingsWindow")); }

    void closeSettings() {
        if (QQuickWindow* settings = settingsWindow(); settings != nullptr && settings->isVisible()) settings->close();
    }

    DesktopOpens desktop;
    ModalDialogCloser dialogs;
    std::optional<LoggedWarnings> warnings;
};

TEST_F(WindowWalkTest, EveryPageSheetMenuAndSettingsTabTakesEveryPressWithoutAWarning) {
    WindowWalk walk(*window);
    for (const StudioSection section : kAllStudioSections) {
        SCOPED_TRACE(rawText(section).toStdString());
        store.setSelectedSection(section);
        const QString page = QStringLiteral("page.") + rawText(section);
        ASSERT_TRUE(awaitPage(page)) << page.toStdString() << " did not finish easing in";
        walk.disableAndEnableDesignControls();
        // The pages of the other sections, still easing out, are walked in their own turn.
        const auto inSection = [&](const QQuickItem* item) {
            for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
                if (at->objectName().startsWith(QStringLiteral("page."))) return at->objectName() == page;
            }
            return true;
        };
        walk.walk(
            [&] {
                closeSettings();
                if (store.selectedSection() == section) return;
                store.setSelectedSection(section);
                EXPECT_TRUE(awaitPage(page)) << page.toStdString() << " did not come back";
            },
            inSection);
        walk.disableAndEnableDesignControls();
        walk.closePopups();
        hideSheets();
        walk.drawFrames();
    }

    ASSERT_TRUE(QMetaObject::invokeMethod(window, "openSettings"));
    QQuickWindow* settings = settingsWindow();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    WindowWalk settingsWalk(*settings);
    settingsWalk.disableAndEnableDesignControls();
    settingsWalk.walk(
        [&] {
            if (!settings->isVisible()) QMetaObject::invokeMethod(window, "openSettings");
            hideSheets();
        },
        [](const QQuickItem*) { return true; });
    settingsWalk.disableAndEnableDesignControls();
    settings->close();
    walk.addTexts(settingsWalk.texts());

    lastWalkedTexts = walk.texts();
    std::ofstream file(folder.path() / "walked-texts.txt");
    for (const QString& text : lastWalkedTexts) file << text.toStdString() << '\n';
    file.close();
    EXPECT_TRUE(file.good());
    EXPECT_GT(lastWalkedTexts.size(), 100);
    // What a Linux user read on the way names no macOS facility this build does not use.
    std::vector<std::string> shown;
    for (const QString& text : lastWalkedTexts) shown.push_back(text.toStdString());
    for (const std::string& named : tolvane::testing::textsWithMacOnlyWords(shown)) ADD_FAILURE() << "shown: " << named;
    EXPECT_GT(walk.presses() + settingsWalk.presses(), 100);
    std::cout << "walked " << walk.presses() + settingsWalk.presses() << " presses, " << lastWalkedTexts.size()
              << " texts; " << desktop.opened.size() << " addresses for the desktop; dialogs closed: "
              << dialogs.titles.join(QStringLiteral(", ")).toStdString() << "\n";

    shell.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(warnings->lines().isEmpty()) << warnings->lines().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace tolvane::app::testing

#include "WindowWalk_test.moc"
