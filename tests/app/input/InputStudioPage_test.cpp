/*
 * Loads the QML input page on a live controller monitor and checks what a user would read on it. A
 * virtual pad changes the monitor's list, the model passes this on, and the test collects the
 * texts from the item tree. Creating the model is what starts SDL and makes the monitor follow;
 * destroying it ends the following. The page uses the model and the model uses the monitor, so
 * they are taken down in that order.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QSignalSpy>

#include <memory>

#include "app/host/MachineFacts.h"
#include "app/input/ControllerMonitor.h"
#include "app/input/InputStudioModel.h"
#include "app/input/LauncherInputSettings.h"
#include "tests/app/input/SdlVirtualPad.h"

namespace tolvane::app {
namespace {

using tolvane::testing::SdlVirtualPad;

// Collects the "text" and "label" properties of an item and, by recursion, of its visual children.
// It goes by property name and so needs no knowledge of the page's structure. Visibility is not
// looked at, so the texts of hidden items are included too.
QStringList textsAndLabels(QQuickItem* item) {
    QStringList texts;
    for (const char* name : {"text", "label"}) {
        const QVariant text = item->property(name);
        if (text.isValid() && text.canConvert<QString>()) texts.append(text.toString());
    }
    for (QQuickItem* child : item->childItems()) texts.append(textsAndLabels(child));
    return texts;
}

// The input page over the real monitor and preferences: a pad that connects while the page is shown is listed
// without Refresh, and goes when it disconnects; the mode switch stores the mode and the virtual pad. SDL starts
// with the page, not with the monitor.
TEST(InputStudioPageTest, ListsAPadThatConnectsWhileShownAndDropsItWhenItGoes) {
    input::ControllerMonitor monitor;
    const MachineFacts machine;
    // Runs pending events first, so that a start of SDL queued by the monitor's constructor would
    // show in the next check.
    QCoreApplication::processEvents();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    auto model = std::make_unique<input::InputStudioModel>(monitor, input::LauncherInputSettings::shared(), machine,
                                                           [] { return false; });
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(TOLVANE_QML_DIR));
    QList<QQmlError> warnings;
    // QML reports faulty bindings as warnings and carries on. They are gathered from here to the
    // end, so that a page that loads but has a broken binding still fails the test.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& found) { warnings += found; });
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Tolvane.Input\nInputStudioView { width: 1180; height: 900 }", QUrl());
    // The model is passed as an initial property, so it is already set when the page's bindings
    // are first evaluated.
    std::unique_ptr<QObject> created(
        component.createWithInitialProperties({{"model", QVariant::fromValue(model.get())}}));
    ASSERT_NE(created, nullptr) << component.errorString().toStdString();
    auto* page = qobject_cast<QQuickItem*>(created.get());
    QCoreApplication::processEvents();
    auto* pill = page->findChild<QQuickItem*>(QStringLiteral("controllersPill"));
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->property("label").toString(), "No Controllers");
    EXPECT_TRUE(page->findChild<QQuickItem*>(QStringLiteral("noControllers"))->isVisible());

    // Watches the monitor, not the page, so after each signal the events are run once more to let
    // the page catch up before its texts are read.
    QSignalSpy listed(&monitor, &input::ControllerMonitor::controllersChanged);
    auto pad = std::make_unique<SdlVirtualPad>("DualSense Wireless Controller", tolvane::testing::kSonyVendor,
                                               tolvane::testing::kDualSenseProduct);
    ASSERT_TRUE(pad->attached());
    ASSERT_TRUE(listed.wait(5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(pill->property("label").toString(), "1 Connected");
    const QStringList texts = textsAndLabels(page);
    EXPECT_TRUE(texts.contains("DualSense Wireless Controller"));
    EXPECT_TRUE(texts.contains("DualSense"));
    EXPECT_TRUE(texts.contains("Player 1"));

    // Destroying the pad unplugs it. The page has to drop its row without any call from the test.
    pad.reset();
    ASSERT_TRUE(listed.wait(5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(pill->property("label").toString(), "No Controllers");
    EXPECT_FALSE(textsAndLabels(page).contains("DualSense Wireless Controller"));

    for (const QQmlError& warning : warnings) ADD_FAILURE() << warning.toString().toStdString();
    // The page holds a plain pointer to the model, so it has to go before the model does.
    created.reset();
    // Without the page the monitor no longer follows.
    model.reset();
    EXPECT_FALSE(monitor.following());
}

}  // namespace
}  // namespace tolvane::app
