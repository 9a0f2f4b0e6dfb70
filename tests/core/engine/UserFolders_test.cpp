/*
 * Checks how a path inside the home folder is shortened to start with a tilde for display. The
 * first test passes the home folder in, and the second lets the function read HOME and also checks
 * that expandTilde() reverses the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/engine/UserFolders.h"
#include "tests/support/ScopedEnv.h"

namespace tolvane::engine {
namespace {

struct ShortenedCase {
    const char* path;
    const char* home;
    const char* shown;
};

TEST(UserFolders, HomeShortenedShowsPathsInsideTheHomeFolderWithATilde) {
    // The home folder must match up to a folder boundary: /home/userX begins with /home/user but
    // lies outside it. A slash at the end of either path makes no difference, and a path that is
    // not inside comes back unchanged.
    const ShortenedCase cases[] = {
        {"/home/user", "/home/user", "~"},
        {"/home/user/", "/home/user", "~"},
        {"/home/user/.cxoffice/Steam", "/home/user", "~/.cxoffice/Steam"},
        {"/home/user/.cxoffice/Steam", "/home/user/", "~/.cxoffice/Steam"},
        {"/home/userX/Vault", "/home/user", "/home/userX/Vault"},
        {"/home/userX", "/home/user", "/home/userX"},
        {"/home/use", "/home/user", "/home/use"},
        {"/opt/cxoffice/bin/wine", "/home/user", "/opt/cxoffice/bin/wine"},
        {"relative/home/user", "/home/user", "relative/home/user"},
        {"", "/home/user", ""},
        // A home of "/" or none would make every path look like one inside it.
        {"/usr/share", "/", "/usr/share"},
        {"/usr/share", "", "/usr/share"},
    };
    for (const ShortenedCase& c : cases) {
        EXPECT_EQ(homeShortened(c.path, c.home), c.shown) << c.path << " with home " << c.home;
    }
}

TEST(UserFolders, HomeShortenedReadsTheHomeFolderOfThisRun) {
    const testing::ScopedEnv home("HOME", std::string("/srv/players/ana"));
    EXPECT_EQ(homeShortened("/srv/players/ana/.local/share/Tolvane/Vault"), "~/.local/share/Tolvane/Vault");
    // This folder's name begins with the home folder's name, so a plain prefix test would wrongly
    // shorten it.
    EXPECT_EQ(homeShortened("/srv/players/anabel"), "/srv/players/anabel");
    EXPECT_EQ(expandTilde(homeShortened("/srv/players/ana/Games")), "/srv/players/ana/Games");
}

}  // namespace
}  // namespace tolvane::engine
