// The settings window's four tabs over the real store (a profile with its vault in a folder of a fixed name, the
// virtual controller off, so its rows show disabled) and the about sheet of a versioned build, against checked-in
// screenshots. Each is drawn as the screenshot renderer draws it and live, as in a user's window, against the one
// screenshot. Qt draws on an X server as the application does, so this runs as its own CTest entry under xvfb-run,
// labelled xvfb and kept out of the quick offscreen run. On a mismatch the rendering is written as <name>.actual.png
// into the working folder.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLocale>

#include <chrono>
#include <memory>
#include <string>

#include "app/about/AboutFacts.h"
#include "app/input/LauncherInputSettings.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/settingswindow/SettingsWindowModel.h"
#include "app/shell/WorkspacePageModels.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/library/LibraryFixture.h"
#include "tests/app/profile/FakeSecretStore.h"
#include "tests/app/support/FixedFolder.h"
#include "tests/app/support/WindowGolden.h"

namespace tolvane::app {
namespace {

const char kSettingsScene[] = R"(import QtQuick
import Tolvane.Design
import Tolvane.Shell
Item {
    id: scene
    property var model
    Binding { target: TolvaneTheme; property: "darkScheme"; value: true }
    Binding { target: TolvaneTheme; property: "reduceMotion"; value: true }
    SettingsView {
        anchors.fill: parent
        model: scene.model
    }
}
)";

const char kAboutScene[] = R"(import QtQuick
import Tolvane.About
import Tolvane.Design
Item {
    id: scene
    property var facts
    Binding { target: TolvaneTheme; property: "darkScheme"; value: true }
    StudioCanvasBackground { anchors.fill: parent }
    LegalAndAboutView { facts: scene.facts; tourAvailable: true }
}
)";

class SettingsGoldensTest : public testing::LibraryFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { prepare(GetParam()); }
    void prepare(bool screenshots) {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under xvfb-run on Qt's X11 platform";
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        input::LauncherInputSettings::shared().setVirtualPad(false);
        golden.setScreenshotMode(screenshots);
    }
    void TearDown() override {
        input::LauncherInputSettings::shared().setVirtualPad(virtualPadBefore);
        QLocale::setDefault(QLocale::c());
    }

    StoreSources withProfile() {
        StoreSources given = sources();
        given.profileManager = &manager;
        return given;
    }

    bool virtualPadBefore = input::LauncherInputSettings::shared().virtualPad();
    tolvane::testing::FixedFolder vault{"/tmp/tolvane-settings-goldens"};
    gamer::TolvaneProfileManager manager{gamer::TolvaneProfileManager::Services{
        [this] { return vault.path() / "Vault"; }, std::make_shared<tolvane::testing::FakeSecretStore>(),
        [] { return 1000.0; },
        [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'765'843'200)); }}};
    TolvaneStore store{withProfile()};
    // The pages' models outlive the scene.
    const std::unique_ptr<SettingsWindowModel> settings = makeSettingsWindowModel(store);
    about::AboutFacts facts{"8.0.0", "80"};
    tolvane::testing::GoldenScene golden;
};

TEST_P(SettingsGoldensTest, EachTabOfTheSettingsWindow) {
    ASSERT_TRUE(
        golden.show(kSettingsScene, {{"model", QVariant::fromValue(static_cast<QObject*>(settings.get()))}}, 620, 610));
    QQuickItem* tabs = golden.find(QStringLiteral("settingsTabs"));
    ASSERT_NE(tabs, nullptr);
    for (const auto& [index, file] :
         {std::pair{0, "settings-profile-vault-dark-620x610.png"}, std::pair{1, "settings-controller-dark-620x610.png"},
          std::pair{2, "settings-keyboard-mouse-dark-620x610.png"},
          std::pair{3, "settings-display-dark-620x610.png"}}) {
        SCOPED_TRACE(file);
        tabs->setProperty("currentIndex", index);
        golden.expectMatches(file);
    }
}

TEST_P(SettingsGoldensTest, TheAboutSheet) {
    ASSERT_TRUE(golden.show(kAboutScene, {{"facts", QVariant::fromValue(static_cast<QObject*>(&facts))}}, 680, 610));
    golden.expectMatches("about-sheet-dark-680x610.png");
}

// Clicks at the centres of two tabs as the live window draws them reach them: each shows its own page.
class SettingsLiveClicksTest : public SettingsGoldensTest {
protected:
    void SetUp() override { prepare(false); }
};

TEST_F(SettingsLiveClicksTest, ClicksOnTheLiveWindowReachTheControlsDrawnThere) {
    ASSERT_TRUE(
        golden.show(kSettingsScene, {{"model", QVariant::fromValue(static_cast<QObject*>(settings.get()))}}, 620, 610));
    golden.expectMatches("settings-profile-vault-dark-620x610.png");
    QQuickItem* tabs = golden.find(QStringLiteral("settingsTabs"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(golden.clickCentreOf(QStringLiteral("tab.Controller")));
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 1);
    ASSERT_TRUE(golden.clickCentreOf(QStringLiteral("tab.Display")));
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 3);
    golden.expectMatches("settings-display-dark-620x610.png");
}

INSTANTIATE_TEST_SUITE_P(Modes, SettingsGoldensTest, ::testing::Values(true, false), tolvane::testing::drawingModeName);

}  // namespace
}  // namespace tolvane::app
