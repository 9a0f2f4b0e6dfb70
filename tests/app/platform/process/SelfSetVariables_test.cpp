#include "app/platform/process/SelfSetVariables.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "app/launch/DirectLaunch.h"
#include "app/platform/process/ChildProcesses.h"

namespace tolvane::app::platform {
namespace {

// What the app sets on itself steers its own libraries only: a program it starts gets the user's environment,
// including a value the user gave one of those variables before the app started, which the app leaves as it was.
TEST(SelfSetVariables, AreTheAppsOwnAndNeverReachTheProgramsItStarts) {
    ::setenv("QSG_ATLAS_WIDTH", "2048", 1);
    ::unsetenv("QSG_ATLAS_HEIGHT");
    ::unsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    EXPECT_FALSE(setForThisProcessOnly("QSG_ATLAS_WIDTH", "512"));
    EXPECT_TRUE(setForThisProcessOnly("QSG_ATLAS_HEIGHT", "512"));
    EXPECT_STREQ(std::getenv("QSG_ATLAS_WIDTH"), "2048");
    EXPECT_STREQ(std::getenv("QSG_ATLAS_HEIGHT"), "512");

    // As root the browser engine runs only without its sandbox; as any other user it keeps it.
    const bool root = ::geteuid() == 0;
    EXPECT_EQ(switchOffWebEngineSandboxAsRoot(), root);
    EXPECT_EQ(std::getenv("QTWEBENGINE_DISABLE_SANDBOX") != nullptr, root);
    EXPECT_FALSE(switchOffWebEngineSandboxAsRoot()) << "set once";

    const auto program = launch::nativeProgramEnvironment(ownEnvironment(), variablesSetForThisProcess());
    EXPECT_EQ(program.at("QSG_ATLAS_WIDTH"), "2048") << "the user's own value";
    EXPECT_FALSE(program.contains("QSG_ATLAS_HEIGHT"));
    EXPECT_FALSE(program.contains("QTWEBENGINE_DISABLE_SANDBOX"));
    EXPECT_TRUE(program.contains("HOME"));
    ::unsetenv("QSG_ATLAS_WIDTH");
}

}  // namespace
}  // namespace tolvane::app::platform
