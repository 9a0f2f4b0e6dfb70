// The setup tour as a gamer meets it: the real main window over the real store on an X server, a bottle of a
// fake CrossOver tree whose launcher stands in for Steam (it records every run; "-silent" leaves an idle Steam
// in the bottle, "-applaunch <id>" becomes the game). Shift+Ctrl+T opens the tour; the footer then walks it from
// the first step to the last: the machine is measured, the game is chosen and launched, and the tour ends.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/crossover/CrossOverEngine.h"
#include "app/settings/Defaults.h"
#include "app/shell/StudioShell.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/crossover/FakeCrossOver.h"
#include "tests/app/support/ShownStudio.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

std::string standInSteam(const fs::path& records) {
    return "#!/bin/bash\n"
           "printf '%s\\n' \"$@\" > '" +
           records.string() +
           "'/\"$(date +%s%N).argv\"\n"
           "case \"$2\" in\n"
           "  -silent)\n"
           "    (exec -a 'C:\\Program Files (x86)\\Steam\\steam.exe' sleep 300) &\n"
           "    (exec -a 'C:\\Program Files (x86)\\Steam\\bin\\cef\\steamwebhelper.exe' sleep 300) &\n"
           "    exit 0 ;;\n"
           "  -applaunch)\n"
           "    exec -a 'C:\\Games\\Tour Game\\TourGame.exe' sleep 300 ;;\n"
           "esac\n"
           "exit 0\n";
}

using tolvane::testing::shownItem;

class TourDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under xvfb-run on Qt's X11 platform";
        bottleName = "Tour-" + std::to_string(::getpid());
        const fs::path bottle = bottles.addSteamBottle(bottleName);
        testing::BottleTree::choose(bottleName);
        const fs::path steamapps = bottle / "drive_c/Program Files (x86)/Steam/steamapps";
        bottles.write(
            fs::relative(steamapps / "appmanifest_4242.acf", bottles.root()),
            "\"AppState\"\n{\n\t\"appid\"\t\t\"4242\"\n\t\"name\"\t\t\"Tour Game\"\n\t\"StateFlags\"\t\t\"4\"\n"
            "\t\"installdir\"\t\t\"Tour Game\"\n\t\"SizeOnDisk\"\t\t\"130000\"\n}\n");
        bottles.write(fs::relative(steamapps / "common/Tour Game/TourGame.exe", bottles.root()), "MZ");
        crossOver.setLauncher(standInSteam(records.path()));
        Defaults::write(prefs::kTutorialCompleted, false);
    }
    void TearDown() override {
        CrossOverEngine::stopGame(std::nullopt, {"steam.exe", "steamwebhelper.exe", "TourGame.exe"});
        Defaults::remove(prefs::kTutorialCompleted);
    }

    // Every argument list the stand-in launcher was run with, oldest first.
    std::vector<std::string> launcherRuns() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(records.path())) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        std::vector<std::string> runs;
        for (const fs::path& file : files) runs.push_back(tolvane::testing::readFile(file));
        return runs;
    }

    QQuickItem* waitForShown(const QString& name) {
        QQuickItem* found = nullptr;
        const bool shown =
            QTest::qWaitFor([&] { return (found = shownItem(window->contentItem(), name)) != nullptr; }, 10000);
        return shown ? found : nullptr;
    }

    // Clicks the footer's button for this step, whichever style it has.
    void pressPrimary() {
        QQuickItem* button = shownItem(window->contentItem(), QStringLiteral("primaryButton"));
        if (button == nullptr) button = shownItem(window->contentItem(), QStringLiteral("secondaryPrimaryButton"));
        ASSERT_NE(button, nullptr);
        click(button);
    }
    void click(QQuickItem* item) {
        QTest::qWait(50);
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
    }
    QObject* tour() const {
        QQuickItem* view = shownItem(window->contentItem(), QStringLiteral("tutorialView"));
        return view == nullptr ? nullptr : view->property("tour").value<QObject*>();
    }
    bool reachesStep(int step) {
        return QTest::qWaitFor([&] { return tour() != nullptr && tour()->property("step").toInt() == step; }, 5000);
    }

    tolvane::testing::TempDir records;
    testing::BottleTree bottles;
    testing::FakeCrossOver crossOver;
    const tolvane::testing::ScopedEnv forcedBottle{"TOLVANE_CX_BOTTLE", std::nullopt};
    std::string bottleName;
    QQuickWindow* window = nullptr;
};

TEST_F(TourDesktopTest, TheShortcutOpensTheTourWhoseStepsMeasurePickLaunchAndFinish) {
    TolvaneStore store;
    StudioShell shell(store);
    window = tolvane::testing::shownStudioAfterScan(shell, store);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(store.showTutorial());

    QTest::keyClick(window, Qt::Key_T, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.showTutorial(); }, 5000)) << "Shift+Ctrl+T opens the tour";
    ASSERT_NE(waitForShown(QStringLiteral("tutorialView")), nullptr);
    ASSERT_TRUE(reachesStep(0));

    // Measuring: the machine's benchmark runs for real and, once ready, the tour moves to the profile by itself.
    pressPrimary();
    ASSERT_TRUE(reachesStep(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tour()->property("step").toInt() == 2; }, 180000))
        << "the finished measurement shows the profile";

    // The game: the bottle's only game is the tour's choice.
    pressPrimary();
    ASSERT_TRUE(reachesStep(3));
    ASSERT_NE(waitForShown(QStringLiteral("gameRow4242")), nullptr);
    for (int step = 4; step <= 6; ++step) {
        pressPrimary();
        ASSERT_TRUE(reachesStep(step));
    }

    // The launch goes through the bottle's Steam to the chosen game.
    QQuickItem* launch = waitForShown(QStringLiteral("launchButton"));
    ASSERT_NE(launch, nullptr);
    ASSERT_TRUE(launch->isEnabled());
    click(launch);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto runs = launcherRuns();
            return std::any_of(runs.begin(), runs.end(), [](const std::string& run) {
                return run.find("-applaunch\n4242\n") != std::string::npos;
            });
        },
        60000))
        << "Steam in the bottle is asked to start the game";
    const std::vector<std::string> runs = launcherRuns();
    EXPECT_EQ(runs.back(), "C:\\Program Files (x86)\\Steam\\steam.exe\n-applaunch\n4242\n")
        << "no arguments and no override";

    // The closing notice, then the studio: the tour is done and the library is scanned once more.
    pressPrimary();
    ASSERT_TRUE(reachesStep(7));
    QSignalSpy scanned(&store, &TolvaneStore::refreshFinished);
    pressPrimary();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.showTutorial(); }, 5000));
    EXPECT_EQ(Defaults::storedFlag(prefs::kTutorialCompleted), true);
    ASSERT_TRUE(scanned.wait(30000));
    QTest::qWait(500);
    EXPECT_EQ(scanned.count(), 1) << "one rescan";
    store.flushWrites();
}

}  // namespace
}  // namespace tolvane::app
