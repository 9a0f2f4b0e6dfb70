// The design system's rules for the controls, checked over every item the real window shows over the real store:
// each section's page, the window's menus, the settings window's tabs, the about sheet and every step of the
// setup tour. A text is drawn as it is written (an "&" is never turned into a mnemonic underline), a spinner's
// drawing is large enough to be seen, a disabled control never looks like an enabled one, and a sheet's bars hide the
// page behind them.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextDocument>

#include <set>
#include <string>
#include <vector>

#include "app/input/LauncherInputSettings.h"
#include "app/sections/StudioSection.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/shell/StudioWindowFixture.h"
#include "tests/app/support/LoggedWarnings.h"

namespace tolvane::app {
namespace {

// Qt Quick's enumeration of a Text's formats.
constexpr int kPlainText = 0;
constexpr int kAutoText = 2;
// A spinner smaller than this on either side draws nothing a reader can make out.
constexpr qreal kSmallestSpinner = 8;
// Over a page's text, a material less dense than this lets the text read through.
constexpr qreal kConcealingAlpha = 0.95;

bool inherits(const QObject* object, const char* className) { return object->inherits(className); }

QQuickItem* itemProperty(const QObject* object, const char* name) {
    return qvariant_cast<QQuickItem*>(object->property(name));
}

// Where an item sits, by the object names of it and its ancestors, for the failure messages.
std::string placeOf(const QQuickItem* item) {
    std::string place;
    for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
        if (at->objectName().isEmpty()) continue;
        place = at->objectName().toStdString() + (place.empty() ? "" : "/" + place);
    }
    return place.empty() ? std::string(item->metaObject()->className()) : place;
}

qreal drawnOpacity(const QQuickItem* item) {
    qreal opacity = 1;
    for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) opacity *= at->opacity();
    return opacity;
}

// Every item reachable from `root`: its children, a popup's content and a menu's items, also while closed.
void collectItems(QObject* root, std::set<QObject*>& seen, std::vector<QQuickItem*>& items) {
    if (root == nullptr || !seen.insert(root).second) return;
    if (auto* item = qobject_cast<QQuickItem*>(root)) {
        items.push_back(item);
        for (QQuickItem* child : item->childItems()) collectItems(child, seen, items);
    }
    for (QObject* child : root->children()) collectItems(child, seen, items);
    if (inherits(root, "QQuickPopup")) collectItems(itemProperty(root, "contentItem"), seen, items);
    if (inherits(root, "QQuickMenu") || inherits(root, "QQuickMenuBar")) {
        const bool isBar = inherits(root, "QQuickMenuBar");
        const int count = root->property("count").toInt();
        for (int index = 0; index < count; ++index) {
            QObject* entry = nullptr;
            if (isBar) {
                QQuickItem* barItem = nullptr;
                QMetaObject::invokeMethod(root, "itemAt", Q_RETURN_ARG(QQuickItem*, barItem), Q_ARG(int, index));
                collectItems(barItem, seen, items);
                if (barItem != nullptr) entry = qvariant_cast<QObject*>(barItem->property("menu"));
            } else {
                QQuickItem* menuItem = nullptr;
                QMetaObject::invokeMethod(root, "itemAt", Q_RETURN_ARG(QQuickItem*, menuItem), Q_ARG(int, index));
                entry = menuItem;
            }
            collectItems(entry, seen, items);
        }
    }
}

// How a text is drawn: its colour and how much of it shows.
struct DrawnText {
    QRgb colour;
    int alpha;
    bool operator==(const DrawnText&) const = default;
};

std::vector<DrawnText> drawnTexts(const std::vector<QQuickItem*>& items) {
    std::vector<DrawnText> result;
    for (const QQuickItem* item : items) {
        if (!inherits(item, "QQuickText") || !item->isVisible() || item->property("text").toString().isEmpty())
            continue;
        const QColor colour = item->property("color").value<QColor>();
        result.push_back({colour.rgb(), qRound(colour.alphaF() * drawnOpacity(item) * 255)});
    }
    return result;
}

// The rules' findings over everything a window shows now.
class ControlRuleWalk {
public:
    explicit ControlRuleWalk(QQuickWindow& window) : window_(window) {}

    void check(const std::string& where) {
        std::set<QObject*> seen;
        std::vector<QQuickItem*> items;
        collectItems(window_.contentItem(), seen, items);
        std::set<QQuickItem*> disabledRoots;
        for (QQuickItem* item : items) {
            checkText(item, where);
            checkSpinner(item, where);
            if (inherits(item, "QQuickControl") && !item->isEnabled() && item->isVisible() && drawnOpacity(item) > 0)
                disabledRoots.insert(topmostDisabled(item));
        }
        for (QQuickItem* root : disabledRoots) checkDisabled(root, where);
    }

    const std::vector<std::string>& findings() const { return findings_; }

private:
    void note(const std::string& where, const QQuickItem* item, const std::string& what) {
        findings_.push_back(where + ": " + placeOf(item) + ": " + what);
    }

    void checkText(const QQuickItem* item, const std::string& where) {
        if (!inherits(item, "QQuickText")) return;
        const QString text = item->property("text").toString();
        if (!text.contains(QLatin1Char('&'))) return;
        if (inherits(item, "QQuickMnemonicLabel")) {
            note(where, item, "\"" + text.toStdString() + "\" is drawn with its \"&\" as a mnemonic");
            return;
        }
        const int format = item->property("textFormat").toInt();
        if (format != kPlainText && (format != kAutoText || Qt::mightBeRichText(text)))
            note(where, item, "\"" + text.toStdString() + "\" is drawn as markup");
    }

    void checkSpinner(const QQuickItem* item, const std::string& where) {
        if (!inherits(item, "QQuickBusyIndicator")) return;
        const QQuickItem* drawing = itemProperty(item, "contentItem");
        if (drawing == nullptr) return;
        if (drawing->width() < kSmallestSpinner || drawing->height() < kSmallestSpinner)
            note(where, item,
                 "the spinner draws in " + std::to_string(drawing->width()) + "x" + std::to_string(drawing->height()) +
                     " px");
    }

    static QQuickItem* topmostDisabled(QQuickItem* item) {
        while (item->parentItem() != nullptr && !item->parentItem()->isEnabled()) item = item->parentItem();
        return item;
    }

    QImage grab(const QQuickItem* item) const {
        const QRectF area = item->mapRectToScene(item->boundingRect());
        return window_.grabWindow().copy(area.toAlignedRect());
    }

    // A disabled control (or the row it is disabled with) drawn as it would be drawn enabled: its texts in the same
    // colours, or, without a text, the very same pixels.
    void checkDisabled(QQuickItem* root, const std::string& where) {
        std::set<QObject*> seen;
        std::vector<QQuickItem*> inside;
        collectItems(root, seen, inside);
        const std::vector<DrawnText> disabledTexts = drawnTexts(inside);
        const QImage disabledPixels = disabledTexts.empty() ? grab(root) : QImage();
        root->setEnabled(true);
        const std::vector<DrawnText> enabledTexts = drawnTexts(inside);
        const QImage enabledPixels = disabledTexts.empty() ? grab(root) : QImage();
        root->setEnabled(false);
        const bool looksEnabled =
            disabledTexts.empty() ? disabledPixels == enabledPixels : disabledTexts == enabledTexts;
        if (looksEnabled) note(where, root, "disabled, but drawn like an enabled control");
    }

    QQuickWindow& window_;
    std::vector<std::string> findings_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string result;
    for (const std::string& line : lines) result += line + "\n";
    return result;
}

class ControlRulesTest : public testing::StudioWindowFixture {
protected:
    void SetUp() override {
        // The tour's measurement stays running, so its step shows the running row.
        runtime->close();
        StudioWindowFixture::SetUp();
    }
    void TearDown() override {
        // The windows go first, so what their pages print as they are taken down counts too.
        shell.reset();
        QCoreApplication::processEvents();
        EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(QLatin1Char('\n')).toStdString();
        runtime->open();
        input::LauncherInputSettings::shared().setVirtualPad(virtualPadBefore);
    }

    static void settle() {
        QCoreApplication::processEvents();
        QTest::qWait(50);
    }

    bool virtualPadBefore = input::LauncherInputSettings::shared().virtualPad();
    // Every warning the windows print fails the test: a QML TypeError is a defect even when every rule holds.
    testing::LoggedWarnings warnings;
};

TEST_F(ControlRulesTest, DesignSystemTurnsQtsMnemonicsOff) {
    // An "&" in a control's text is a character: it takes no Alt shortcut.
    EXPECT_TRUE(QKeySequence::mnemonic(QStringLiteral("Keyboard & trackpad")).isEmpty());
    EXPECT_TRUE(QKeySequence::mnemonic(QStringLiteral("Classic .exe &Local")).isEmpty());
}

TEST_F(ControlRulesTest, EverySectionAndTheWindowMenusKeepTheRules) {
    ControlRuleWalk walk(*window);
    for (const StudioSection section : kAllStudioSections) {
        store.setSelectedSection(section);
        settle();
        // A section change eases the page in: a page still fading draws its disabled and enabled controls alike.
        const QString page = QStringLiteral("page.") + rawText(section);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const auto* item = window->findChild<QQuickItem*>(page);
            return item != nullptr && drawnOpacity(item) == 1;
        })) << page.toStdString()
            << " did not finish easing in";
        walk.check(rawText(section).toStdString());
    }
    EXPECT_TRUE(walk.findings().empty()) << joined(walk.findings());
}

TEST_F(ControlRulesTest, TheSettingsWindowsTabsKeepTheRules) {
    // With the virtual controller off, its rows are disabled.
    input::LauncherInputSettings::shared().setVirtualPad(false);
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "openSettings"));
    auto* settings = qvariant_cast<QQuickWindow*>(window->property("settingsWindow"));
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    QQuickItem* tabs = settings->findChild<QQuickItem*>(QStringLiteral("settingsTabs"));
    ASSERT_NE(tabs, nullptr);
    ControlRuleWalk walk(*settings);
    const int count = tabs->property("count").toInt();
    ASSERT_EQ(count, 4);
    for (int tab = 0; tab < count; ++tab) {
        tabs->setProperty("currentIndex", tab);
        settle();
        walk.check("settings tab " + std::to_string(tab));
    }
    EXPECT_TRUE(walk.findings().empty()) << joined(walk.findings());
}

// A sheet's header and footer lie over the window's page: what they are drawn with must hide the page's text.
void expectConcealing(const QQuickWindow& window, const char* name) {
    const auto* bar = window.findChild<QQuickItem*>(QString::fromLatin1(name));
    ASSERT_NE(bar, nullptr) << name;
    EXPECT_GE(bar->property("color").value<QColor>().alphaF() * drawnOpacity(bar), kConcealingAlpha) << name;
}

TEST_F(ControlRulesTest, TheAboutSheetAndEveryTourStepKeepTheRules) {
    ControlRuleWalk walk(*window);
    store.setShowLegal(true);
    settle();
    walk.check("about");
    expectConcealing(*window, "aboutHeader");
    expectConcealing(*window, "aboutFooter");
    store.setShowLegal(false);
    store.setShowTutorial(true);
    settle();
    QQuickItem* tutorial = window->findChild<QQuickItem*>(QStringLiteral("tutorialView"));
    ASSERT_NE(tutorial, nullptr);
    auto* tour = qvariant_cast<QObject*>(tutorial->property("tour"));
    ASSERT_NE(tour, nullptr);
    expectConcealing(*window, "tourHeader");
    expectConcealing(*window, "tourFooter");
    const int steps = tour->property("stepCount").toInt();
    ASSERT_EQ(steps, 8);
    for (int step = 0; step < steps; ++step) {
        QMetaObject::invokeMethod(tour, "go", Q_ARG(int, step));
        settle();
        walk.check("tour step " + std::to_string(step));
    }
    EXPECT_TRUE(walk.findings().empty()) << joined(walk.findings());
}

}  // namespace
}  // namespace tolvane::app
