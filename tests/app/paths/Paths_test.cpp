/*
 * Checks where the application keeps its data, by setting HOME and XDG_DATA_HOME and comparing the
 * resulting paths. An absolute data home wins, otherwise .local/share below the home folder is
 * used, and without HOME the account database supplies that folder. The variables are read at each
 * call, so the ScopedEnv objects must be alive when a path is asked for.
 */
#include "app/paths/Paths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/ScopedEnv.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;

struct SupportCase {
    const char* name;
    // An empty optional means the variable is unset, which is a different case from a variable set
    // to an empty string.
    std::optional<std::string> home;
    std::optional<std::string> dataHome;
    fs::path expected;
};

TEST(Paths, SupportFolderFollowsTheEnvironmentAtCallTime) {
    const std::vector<SupportCase> cases = {
        {"data home set", "/home/ada", "/data/ada", "/data/ada/Tolvane"},
        {"data home unset", "/home/ada", std::nullopt, "/home/ada/.local/share/Tolvane"},
        {"data home empty", "/home/ada", "", "/home/ada/.local/share/Tolvane"},
        {"data home relative", "/home/ada", "share", "/home/ada/.local/share/Tolvane"},
        {"other home", "/srv/b", std::nullopt, "/srv/b/.local/share/Tolvane"},
    };
    for (const SupportCase& c : cases) {
        const ScopedEnv home("HOME", c.home);
        const ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(Paths::support(), c.expected) << c.name;
    }
}

TEST(Paths, FixedPlacesSitBelowTheSupportFolder) {
    const ScopedEnv dataHome("XDG_DATA_HOME", "/d");
    // The paths are computed while this table is built, so the environment has to be set above it.
    // HOME does not matter here because /d is absolute.
    const std::vector<std::pair<fs::path, const char*>> cases = {
        {Paths::runtime(), "/d/Tolvane/Engines/wine"},
        {Paths::gptkMarker(), "/d/Tolvane/Engines/gptk.plist"},
        {Paths::runtimeHost(), "/d/Tolvane/RuntimeHost"},
        {Paths::bottle(), "/d/Tolvane/Bottles/Default"},
        {Paths::driveC(), "/d/Tolvane/Bottles/Default/drive_c"},
        {Paths::logs(), "/d/Tolvane/Logs"},
        {Paths::lastLaunchLog(), "/d/Tolvane/Logs/last-launch.log"},
        {Paths::downloads(), "/d/Tolvane/Downloads"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(path, fs::path(expected));
    // A file has no trailing separator.
    EXPECT_EQ(Paths::gptkMarker().filename(), "gptk.plist");
}

TEST(Paths, TheEmulationFoldersSitBesideTheSupportFolderByTheSameRule) {
    const ScopedEnv home("HOME", "/home/ada");
    {
        const ScopedEnv dataHome("XDG_DATA_HOME", "/d");
        EXPECT_EQ(Paths::zentaris(), fs::path("/d/Zentaris"));
        EXPECT_EQ(Paths::zentarisSaveStates(), fs::path("/d/Zentaris/SaveStates"));
    }
    // A relative data home is ignored, so the result comes from HOME, which the outer scope still
    // holds.
    const ScopedEnv dataHome("XDG_DATA_HOME", "relative");
    EXPECT_EQ(Paths::zentarisSaveStates(), fs::path("/home/ada/.local/share/Zentaris/SaveStates"));
}

TEST(Paths, WithoutHomeTheAccountsHomeFolderIsUsed) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    // Copied into a string because getpwuid returns a pointer to static storage that a later call
    // may overwrite.
    const std::string accountHome = account->pw_dir;
    const ScopedEnv home("HOME", std::nullopt);
    const ScopedEnv dataHome("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(Paths::support(), fs::path(accountHome) / ".local/share/Tolvane");
}

TEST(Paths, NothingIsCreated) {
    const ScopedEnv dataHome("XDG_DATA_HOME", "/nonexistent-tolvane-root");
    EXPECT_EQ(Paths::driveC(), "/nonexistent-tolvane-root/Tolvane/Bottles/Default/drive_c");
    // Asking for a deep path such as driveC must not make its folders as a side effect, not even
    // the root.
    EXPECT_FALSE(fs::exists("/nonexistent-tolvane-root"));
}

}  // namespace
}  // namespace tolvane::app
