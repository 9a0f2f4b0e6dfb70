#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QString>

#include <filesystem>

#include "tests/app/shell/StudioProcess.h"
#include "tests/support/TempDir.h"

namespace tolvane::testing {
namespace {

// The application itself, in an empty home folder: no bottle, so no games. The live verification bootstraps,
// reports the bottle, does not find the id and ends with status 1; the window started without QML warnings.
TEST(LiveLaunchVerify, IdNotInAnEmptyLibraryEndsWithStatusOne) {
    const TempDir home;
    const TempDir runtime;
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    StudioProcess studio(home.path(), runtime.path(), "offscreen");
    QProcessEnvironment environment = studio.process().processEnvironment();
    environment.remove("TOLVANE_CX_BOTTLE");
    environment.remove("TOLVANE_RENDER_SHOTS");
    environment.insert("TOLVANE_LIVE_LAUNCH_VERIFY", "730");
    studio.process().setProcessEnvironment(environment);

    studio.start(StudioProcess::programPath(), {});
    ASSERT_TRUE(studio.process().waitForFinished(60000)) << studio.errorOutput().toStdString();
    EXPECT_EQ(studio.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(studio.process().exitCode(), 1);
    const QString output = QString::fromUtf8(studio.process().readAllStandardOutput());
    EXPECT_EQ(output,
              "LIVE_VERIFY_BOTTLE: Steam games=0 steamAccount=none metalFX=false metal4=false msync=false "
              "hudVisible=false hudLog=false\n"
              "LIVE_VERIFY_ERROR: appID 730 not found among []\n");
    const QString errors = QString::fromUtf8(studio.errorOutput());
    EXPECT_FALSE(errors.contains(QStringLiteral(".qml:"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("QML"))) << errors.toStdString();
}

}  // namespace
}  // namespace tolvane::testing
