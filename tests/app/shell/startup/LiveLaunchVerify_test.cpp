#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QString>

#include <filesystem>

#include "tests/app/optimize/BottleFixture.h"
#include "tests/app/shell/StudioProcess.h"
#include "tests/support/TempDir.h"

namespace tolvane::testing {
namespace {

struct VerificationRun {
    bool normalExit = false;
    int exitCode = -1;
    QString output;
    QStringList lines;
    QString errors;
};

// The application in the fake bottle tree's home folder, verifying one application id.
VerificationRun verifyIn(const std::filesystem::path& home, const char* appID) {
    const TempDir runtime;
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    StudioProcess studio(home, runtime.path(), "offscreen");
    QProcessEnvironment environment = studio.process().processEnvironment();
    environment.remove("TOLVANE_CX_BOTTLE");
    environment.remove("TOLVANE_RENDER_SHOTS");
    environment.insert("TOLVANE_LIVE_LAUNCH_VERIFY", appID);
    studio.process().setProcessEnvironment(environment);
    studio.start(StudioProcess::programPath(), {});
    VerificationRun run;
    if (!studio.process().waitForFinished(120000)) return run;
    run.normalExit = studio.process().exitStatus() == QProcess::NormalExit;
    run.exitCode = studio.process().exitCode();
    run.output = QString::fromUtf8(studio.process().readAllStandardOutput());
    run.lines = run.output.split('\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(studio.errorOutput());
    return run;
}

// The application itself, in an empty home folder: no bottle, so no games. The live verification bootstraps,
// reports the bottle, does not find the id and ends with status 1; the window started without QML warnings.
TEST(LiveLaunchVerify, IDNotInAnEmptyLibraryEndsWithStatusOne) {
    const TempDir home;
    const VerificationRun run = verifyIn(home.path(), "730");
    EXPECT_TRUE(run.normalExit);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output,
              "LIVE_VERIFY_BOTTLE: Steam games=0 steamAccount=none metalFX=false metal4=false msync=false "
              "hudVisible=false hudLog=false\n"
              "LIVE_VERIFY_ERROR: appID 730 not found among []\n");
    EXPECT_FALSE(run.errors.contains(QStringLiteral(".qml:"))) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("QML"))) << run.errors.toStdString();
}

// A bottle whose Steam holds games: the verification writes the graphics switches into the bottle, reports the
// signed-in account and the games, and ends with status 1 for an id it does not know (listing the ids it found)
// and with status 2 for a game it found but could not start (the tree has no CrossOver to run it with), after
// watching it for its 24 ticks.
TEST(LiveLaunchVerify, BottleWithSteamGames) {
    const app::optimize::testing::BottleFixture fixture;
    const std::filesystem::path home = fixture.path("home");

    const VerificationRun unknown = verifyIn(home, "4242");
    ASSERT_EQ(unknown.exitCode, 1) << unknown.errors.toStdString();
    ASSERT_EQ(unknown.lines.size(), 2) << unknown.lines.join('\n').toStdString();
    const QString& bottle = unknown.lines[0];
    EXPECT_TRUE(bottle.startsWith("LIVE_VERIFY_BOTTLE: Steam games=")) << bottle.toStdString();
    EXPECT_TRUE(bottle.contains(" steamAccount=Bravo ")) << bottle.toStdString();
    EXPECT_TRUE(bottle.contains(" metalFX=true metal4=true ")) << "the switches were written: " << bottle.toStdString();
    const QString prefix = QStringLiteral("LIVE_VERIFY_ERROR: appID 4242 not found among [");
    const QString& error = unknown.lines[1];
    ASSERT_TRUE(error.startsWith(prefix) && error.endsWith(']')) << error.toStdString();
    const QStringList ids = error.mid(prefix.size(), error.size() - prefix.size() - 1).split(QStringLiteral(", "));
    EXPECT_TRUE(ids.contains(QStringLiteral("1174180"))) << error.toStdString();
    EXPECT_TRUE(bottle.contains(QStringLiteral(" games=%1 ").arg(ids.size()))) << bottle.toStdString();

    const VerificationRun found = verifyIn(home, "1174180");
    EXPECT_EQ(found.exitCode, 2) << found.errors.toStdString();
    ASSERT_EQ(found.lines.size(), 27) << found.lines.join('\n').toStdString();
    EXPECT_EQ(found.lines[0], bottle);
    EXPECT_TRUE(found.lines[1].startsWith("LIVE_VERIFY_STARTING: ")) << found.lines[1].toStdString();
    EXPECT_TRUE(found.lines[1].contains(" (1174180) exe=")) << found.lines[1].toStdString();
    EXPECT_TRUE(found.lines[2].startsWith("LIVE_VERIFY_TICK[0]: running=false phase=")) << found.lines[2].toStdString();
    EXPECT_TRUE(found.lines[25].startsWith("LIVE_VERIFY_TICK[23]: running=false")) << found.lines[25].toStdString();
    EXPECT_EQ(found.lines[26], "LIVE_VERIFY_RESULT: launched=false stoppedCleanly=false");
}

}  // namespace
}  // namespace tolvane::testing
