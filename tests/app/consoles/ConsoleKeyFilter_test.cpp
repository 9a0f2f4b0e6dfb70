/*
 * Checks the event filter that turns keyboard keys into pad buttons while the consoles section is
 * shown. Key events are sent straight to a real window that carries two filters: the one under
 * test, which sees them first, and a counter behind it. A key that does not reach the counter was
 * consumed, and the engine's pad state shows which buttons are held. The tests change what has the
 * focus, the modifiers, the full-screen stage and the shown section to find when keys must be let
 * through.
 */
#include "app/consoles/ConsoleKeyFilter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "app/emulation/ZentarisEngine.h"
#include "tests/app/emulation/ScriptedZentaris.h"

namespace tolvane::app::consoles {
namespace {

namespace Pad = emulation::PadButton;

// Scan codes are the xkb keycodes of X11 and Wayland.
constexpr std::uint32_t kW = 25, kA = 38, kS = 39, kD = 40, kLeft = 113, kZ = 52, kK = 45, kSpace = 65, kEscape = 9;

// Counts the key events that got past the filters installed after it.
class PassedKeys : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) ++count;
        // Returning false lets the event go on to the window, which the typing test needs for the
        // letters to reach the text field.
        return false;
    }
};

// The main window with a text field beside the page, the filter installed on it, and an engine on the scripted
// library whose pad the keys play.
class ConsoleKeyFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scripted library is shared through static functions, so it is reset before an engine
        // is built on it, or state from an earlier test could carry over.
        testing::ScriptedZentaris::reset();
        emulation::ZentarisEngineSetup setup;
        setup.library = &testing::ScriptedZentaris::library();
        setup.loadCatalogAtStart = false;
        engine = std::make_unique<emulation::ZentarisEngine>(setup);
        // The filter asks the lambda rather than taking a fixed value, so a test can flip
        // sectionShown after the filter has been made.
        filter = std::make_unique<ConsoleKeyFilter>(*engine, [this] { return sectionShown; });

        QQmlComponent component(&qml);
        component.setData(
            "import QtQuick\nWindow { width: 320; height: 120\n"
            "  TextInput { objectName: 'field'; width: 200; height: 24 }\n"
            "  Item { objectName: 'page'; y: 40; width: 200; height: 40 } }",
            QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        window->show();
        window->requestActivate();
        // Focus inside the window takes effect only while the window is active, so the setup waits
        // for that before any test relies on which item has the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        field = window->findChild<QQuickItem*>(QStringLiteral("field"));
        page = window->findChild<QQuickItem*>(QStringLiteral("page"));
        // The page takes the focus so that the tests start outside the text field, where mapped
        // keys play the pad.
        page->forceActiveFocus();
        // The last filter installed sees an event first.
        window->installEventFilter(&passed);
        window->installEventFilter(filter.get());
    }

    // Sends one key to the window as the platform would; true when the consoles filter consumed it.
    bool key(QEvent::Type type, std::uint32_t scanCode, int qtKey, const QString& text = {},
             Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
        // sendEvent() delivers the event before it returns, so the count can be compared at once:
        // unchanged means the filter stopped the event before the counter saw it.
        const int before = passed.count;
        QKeyEvent event(type, qtKey, modifiers, scanCode, 0, 0, text, autoRepeat);
        QCoreApplication::sendEvent(window.get(), &event);
        return passed.count == before;
    }
    bool press(std::uint32_t scanCode, int qtKey, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}) {
        return key(QEvent::KeyPress, scanCode, qtKey, text, modifiers);
    }
    bool release(std::uint32_t scanCode, int qtKey, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}) {
        return key(QEvent::KeyRelease, scanCode, qtKey, text, modifiers);
    }
    std::uint16_t buttons() const { return engine->padState().buttons; }

    // Members are destroyed from the bottom up: the window goes before the filter and the QML
    // engine, and the filter before the emulation engine it refers to.
    QQmlEngine qml;
    std::unique_ptr<emulation::ZentarisEngine> engine;
    std::unique_ptr<ConsoleKeyFilter> filter;
    std::unique_ptr<QQuickWindow> window;
    PassedKeys passed;
    QQuickItem* field = nullptr;
    QQuickItem* page = nullptr;
    bool sectionShown = true;
};

TEST_F(ConsoleKeyFilterTest, MappedKeysPlayThePadAndGoNoFurther) {
    EXPECT_TRUE(press(kW, Qt::Key_W, "w"));
    EXPECT_EQ(buttons(), Pad::Up);
    EXPECT_TRUE(key(QEvent::KeyPress, kW, Qt::Key_W, "w", Qt::NoModifier, true)) << "a repeat is consumed";
    EXPECT_TRUE(release(kW, Qt::Key_W, "w"));
    EXPECT_EQ(buttons(), 0);
    EXPECT_FALSE(press(46, Qt::Key_L, "l")) << "an unmapped key passes";
    EXPECT_FALSE(release(46, Qt::Key_L, "l"));
}

TEST_F(ConsoleKeyFilterTest, TypingIntoATextFieldPressesNothing) {
    field->forceActiveFocus();
    ASSERT_TRUE(textFieldHasFocus(window.get()));
    // The keys are W, A, S and D, which would play the pad if the page had the focus. Here presses
    // and releases both pass, no button is set and the field ends up with "wasd".
    for (const auto& [scanCode, qtKey, text] : {std::tuple{kW, Qt::Key_W, "w"}, std::tuple{kA, Qt::Key_A, "a"},
                                                std::tuple{kS, Qt::Key_S, "s"}, std::tuple{kD, Qt::Key_D, "d"}}) {
        EXPECT_FALSE(press(scanCode, qtKey, QString::fromLatin1(text)));
        EXPECT_FALSE(release(scanCode, qtKey, QString::fromLatin1(text)));
    }
    EXPECT_EQ(buttons(), 0);
    EXPECT_EQ(field->property("text").toString(), "wasd") << "the field got the letters";
    page->forceActiveFocus();
    EXPECT_FALSE(textFieldHasFocus(window.get()));
}

TEST_F(ConsoleKeyFilterTest, CtrlAltAndMetaPassShiftDoesNot) {
    // These are mapped keys, so only the modifier can make them pass and leave the pad untouched.
    // Shift with W still presses Up.
    EXPECT_FALSE(press(kW, Qt::Key_W, "w", Qt::ControlModifier));
    EXPECT_FALSE(press(kA, Qt::Key_A, "a", Qt::AltModifier));
    EXPECT_FALSE(press(kSpace, Qt::Key_Space, " ", Qt::MetaModifier));
    EXPECT_EQ(buttons(), 0);
    EXPECT_TRUE(press(kW, Qt::Key_W, "W", Qt::ShiftModifier));
    EXPECT_EQ(buttons(), Pad::Up);
}

TEST_F(ConsoleKeyFilterTest, KeysAreReadByTheirPlace) {
    // AZERTY: the key in the place of the US "A" types "q".
    EXPECT_TRUE(press(kA, Qt::Key_Q, "q"));
    EXPECT_EQ(buttons(), Pad::Left);
    EXPECT_TRUE(release(kA, Qt::Key_Q, "q"));
    // Without a scan code the US layout's key stands in.
    EXPECT_TRUE(press(0, Qt::Key_W, "w"));
    EXPECT_EQ(buttons(), Pad::Up);
    EXPECT_TRUE(release(0, Qt::Key_W, "w"));
    EXPECT_EQ(buttons(), 0);
}

TEST_F(ConsoleKeyFilterTest, EscapeLeavesTheFullScreenStageOnly) {
    // Outside full screen Escape passes, so the rest of the application can still use it. The same
    // holds for the last press, after the first one has ended full screen.
    EXPECT_FALSE(press(kEscape, Qt::Key_Escape));
    engine->setStageFullScreen(true);
    EXPECT_FALSE(release(kEscape, Qt::Key_Escape)) << "a release passes";
    EXPECT_TRUE(engine->isStageFullScreen());
    EXPECT_TRUE(press(kEscape, Qt::Key_Escape));
    EXPECT_FALSE(engine->isStageFullScreen());
    EXPECT_FALSE(press(kEscape, Qt::Key_Escape));
}

TEST_F(ConsoleKeyFilterTest, KeysSharingAButtonHoldItUntilTheLastIsReleased) {
    // A and the Left arrow both play Left. After A is released, the arrow alone must keep the
    // button set; clearing it on the first release would drop a direction still held.
    press(kA, Qt::Key_A, "a");
    press(kLeft, Qt::Key_Left);
    release(kA, Qt::Key_A, "a");
    EXPECT_EQ(buttons(), Pad::Left) << "Left is still held";
    release(kLeft, Qt::Key_Left);
    EXPECT_EQ(buttons(), 0);

    // Z, K and Space all play A. They are released in another order than they were pressed, so the
    // result cannot depend on the last key pressed being released first.
    press(kZ, Qt::Key_Z, "z");
    press(kK, Qt::Key_K, "k");
    press(kSpace, Qt::Key_Space, " ");
    release(kK, Qt::Key_K, "k");
    release(kZ, Qt::Key_Z, "z");
    EXPECT_EQ(buttons(), Pad::A) << "Space still holds A";
    release(kSpace, Qt::Key_Space, " ");
    EXPECT_EQ(buttons(), 0);
}

TEST_F(ConsoleKeyFilterTest, AnotherSectionGetsEveryKey) {
    // With another section shown, the filter must leave even Escape alone, so the stage stays full
    // screen and W sets no button.
    sectionShown = false;
    EXPECT_FALSE(press(kW, Qt::Key_W, "w"));
    engine->setStageFullScreen(true);
    EXPECT_FALSE(press(kEscape, Qt::Key_Escape));
    EXPECT_TRUE(engine->isStageFullScreen());
    EXPECT_EQ(buttons(), 0);
}

}  // namespace
}  // namespace tolvane::app::consoles
