#include "app/settingswindow/SettingsWindowModel.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <memory>

#include "app/settings/Defaults.h"
#include "app/shell/WorkspacePageModels.h"
#include "core/patchers/BottleConfigPatcher.h"
#include "tests/app/input/SdlVirtualPad.h"
#include "tests/app/profile/GamerProfileFixture.h"
#include "tests/app/support/RawPreferences.h"

namespace tolvane::app {
namespace {

using tolvane::testing::SdlVirtualPad;

QStringList shownTexts(QQuickItem* item) {
    QStringList texts;
    if (!item->isVisible()) return texts;
    const QVariant text = item->property("text");
    if (text.isValid() && text.canConvert<QString>()) texts.append(text.toString());
    for (QQuickItem* child : item->childItems()) texts.append(shownTexts(child));
    return texts;
}

QQuickItem* drawnItemNamed(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = drawnItemNamed(child, name)) return found;
    }
    return nullptr;
}

// The settings window over a real store with a profile manager, and the window's own model, shown.
class SettingsWindowTest : public gamer::testing::GamerProfileTest {
protected:
    void open() {
        model = makeSettingsWindowModel(makeStore());
        engine.addImportPath(QStringLiteral(TOLVANE_QML_DIR));
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& found) { warnings += found; });
        QQmlComponent component(&engine);
        component.setData("import Tolvane.Shell\nSettingsWindow {}", QUrl());
        window.reset(qobject_cast<QQuickWindow*>(
            component.createWithInitialProperties({{"model", QVariant::fromValue(model.get())}})));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        window->show();
        QCoreApplication::processEvents();
    }

    // Searched through the items the window draws: a page a repeater made is no child object of the window.
    QQuickItem* page(const char* name) { return drawnItemNamed(window->contentItem(), QString::fromLatin1(name)); }

    // Flips a switch as a click does: the switch changes, then reports the change.
    void flip(const char* row) {
        auto* found = page(row);
        ASSERT_NE(found, nullptr) << row;
        auto* toggle = found->findChild<QQuickItem*>(QStringLiteral("toggle"));
        ASSERT_NE(toggle, nullptr) << row;
        QMetaObject::invokeMethod(toggle, "toggle");
        QMetaObject::invokeMethod(toggle, "toggled");
    }

    void TearDown() override {
        for (const QQmlError& warning : warnings) ADD_FAILURE() << warning.toString().toStdString();
        window.reset();
    }

    QQmlEngine engine;
    QList<QQmlError> warnings;
    std::unique_ptr<SettingsWindowModel> model;
    std::unique_ptr<QQuickWindow> window;
};

// A pad that connects while the window is open is listed on the controller tab without Refresh, and goes when it
// disconnects; once the window is closed its list no longer follows.
TEST_F(SettingsWindowTest, ControllerTabFollowsAPadWithoutRefresh) {
    open();
    EXPECT_EQ(page("settingsTabs")->property("currentIndex").toInt(), 0) << "opens on Profile & Vault";
    page("settingsTabs")->setProperty("currentIndex", 1);
    QCoreApplication::processEvents();
    QQuickItem* controllers = page("controllerPage");
    ASSERT_TRUE(controllers->isVisible());
    EXPECT_TRUE(page("noController")->isVisible());
    EXPECT_TRUE(model->monitor()->following());

    QSignalSpy listed(model->monitor(), &input::ControllerMonitor::controllersChanged);
    auto pad = std::make_unique<SdlVirtualPad>("DualSense Wireless Controller", tolvane::testing::kSonyVendor,
                                               tolvane::testing::kDualSenseProduct);
    ASSERT_TRUE(pad->attached());
    ASSERT_TRUE(listed.wait(5000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownTexts(controllers).contains("DualSense Wireless Controller"));
    EXPECT_FALSE(page("noController")->isVisible());

    pad.reset();
    ASSERT_TRUE(listed.wait(5000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(shownTexts(controllers).contains("DualSense Wireless Controller"));
    EXPECT_TRUE(page("noController")->isVisible());

    window->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->monitor()->following());
}

// Each control stores its preference the moment it changes; the overlay switch writes the bottle too.
TEST_F(SettingsWindowTest, ControlsStoreTheirKeysAtOnce) {
    const std::filesystem::path bottle = folder.write("hud/cxbottle.conf", "[EnvironmentVariables]\n");
    open();
    // The shared preferences outlive a test: each starts from the value it is flipped away from.
    input::LauncherInputSettings& settings = *store->inputSettings();
    settings.setCaptureMouse(true);
    settings.setSwapABXY(false);
    settings.setVirtualPad(true);
    store->fullScreen()->setFitDisplayResolutionToGame(true);
    store->fullScreen()->setShowStartupShortcutHint(true);
    manager->setAutoBackupSaves(true);
    QCoreApplication::processEvents();

    flip("captureMouse");
    EXPECT_EQ(tolvane::testing::plantedPreference("captureMouse"), QVariant(false));
    flip("swapABXY");
    EXPECT_EQ(tolvane::testing::plantedPreference("swapABXY"), QVariant(true));
    flip("fitDisplayResolution");
    EXPECT_EQ(Defaults::storedFlag(prefs::kCinemaFitDisplayMode), false);
    flip("showStartupShortcutHint");
    EXPECT_EQ(Defaults::storedFlag(prefs::kShowStartupShortcutHint), false);
    flip("autoBackupSaves");
    EXPECT_EQ(Defaults::storedFlag(prefs::kAutoBackupSaves), false);

    flip("performanceOverlay");
    EXPECT_EQ(Defaults::storedFlag(prefs::kHUDVisible), true);
    EXPECT_TRUE(store->bottleSwitches()->hudVisible()) << "the store's flag follows the shared switch";
    ASSERT_TRUE(optimize::testing::eventually([&] {
        return patchers::BottleConfigPatcher::value("MTL_HUD_ENABLED", tolvane::testing::readFile(bottle)) == "1";
    }));

    // The virtual controller off leaves the pad type, DualSense and extra-player rows showing but disabled.
    flip("virtualPad");
    EXPECT_EQ(tolvane::testing::plantedPreference("virtualPad"), QVariant(false));
    for (const char* row : {"padTypeRow", "dualSensePassthrough", "additionalPads"})
        EXPECT_FALSE(page(row)->isEnabled());
    for (const char* row : {"swapABXY", "deadzone"}) EXPECT_TRUE(page(row)->isEnabled());
}

// A ledger whose key cannot be read is not shown as sealed: the profile manager's note stands there in orange.
TEST_F(SettingsWindowTest, LedgerWithoutItsKeyShowsTheUnavailableNote) {
    secrets->locked = true;
    open();
    QQuickItem* line = page("ledgerLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->property("text").toString(),
              QStringLiteral("Linux keyring is locked — sealed ledger preserved without modification."));
    EXPECT_EQ(model->profile()->ledgerTint(), "orange");
    EXPECT_FALSE(line->property("text").toString().contains("sealed ("));
}

}  // namespace
}  // namespace tolvane::app
