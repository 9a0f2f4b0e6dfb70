/*
 * Checks the text of artwork keys and the file names derived from them. The first test compares
 * built keys with literal expected strings; the second takes a SHA-256 digest from an outside tool
 * and compares its leading digits with the names the code makes. Saved covers already on disk are
 * found by these names, so a change in either form would leave them unreachable.
 */
#include "app/artwork/ArtKeys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/artwork/CustomArtworkStore.h"
#include "app/artwork/GameFolders.h"
#include "app/paths/Paths.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::artwork {
namespace {

TEST(ArtKeys, EveryKindHasItsForm) {
    struct Case {
        QString built;
        QString expected;
    };
    // The local paths show the steps together: in "/games//x/./y/../z.exe" the doubled slash and
    // the dot vanish and "y/.." cancels out, leaving "/games/x/z.exe". The Steam numbers are the
    // two ends of the unsigned 32-bit range.
    const std::vector<Case> cases = {
        {steamArtKey(0), "steam:0"},
        {steamArtKey(4294967295u), "steam:4294967295"},
        {localArtKey("/Games/Foo/../Bar/Game.EXE"), "local:/games/bar/game.exe"},
        {localArtKey("/games/bar/game.exe"), "local:/games/bar/game.exe"},
        {localArtKey("/Games/Bar/"), "local:/games/bar"},
        {localArtKey("/games//x/./y/../z.exe"), "local:/games/x/z.exe"},
        {localArtKey(QString::fromUtf8("/Spiele/STRAẞE/Größe.exe")),
         QString::fromUtf8("local:/spiele/straße/größe.exe")},
        // The full mapping: a capital I with a dot becomes i and a combining dot, whatever the locale.
        {localArtKey(QString::fromUtf8("/İstanbul.exe")), QString::fromUtf8("local:/i\u0307stanbul.exe")},
        {localArtKey(QString::fromUtf8("/ΣΟΦΙΑ.exe")), QString::fromUtf8("local:/σοφια.exe")},
        {consoleArtKey("PS2"), "console:ps2"},
        {consoleArtKey("ps2"), "console:ps2"},
        {webArtKey("Krunker-IO"), "web:krunker-io"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

// The names are the leading digits of what sha256sum prints for the key's bytes.
TEST(ArtKeys, FileNamesAreLeadingDigestDigits) {
    tolvane::testing::TempDir scratch;
    const QString key = QString::fromUtf8("local:/games/größe/game.exe");
    // The digest is taken over UTF-8, where ö and ß are two bytes each, so hashing another
    // encoding would give other names.
    const auto input = scratch.write("key", key.toUtf8().toStdString());
    if (tolvane::testing::runTool({"sha256sum", input.string()}, scratch.path(), scratch.path() / "sum") != 0) {
        TOLVANE_SKIP_MISSING("sha256sum (coreutils)");
    }
    // sha256sum prints 64 hex digits and then the file name, which is cut off here.
    const std::string digest = tolvane::testing::readFile(scratch.path() / "sum").substr(0, 64);
    EXPECT_EQ(customArtworkFileName(key).toStdString(), digest.substr(0, 32) + ".png");
    // The length is given in bytes and each byte makes two digits, so 12 gives 24.
    EXPECT_EQ(digestName(key, 12).toStdString(), digest.substr(0, 24));
    EXPECT_EQ(CustomArtworkStore::filePath(key), Paths::support() / "CustomArtwork" / (digest.substr(0, 32) + ".png"));
    // The saved cover is named by the lower-cased target path: two spellings share it.
    EXPECT_EQ(coverCacheFile("/Games/Foo.exe"), coverCacheFile("/games/foo.exe"));
    EXPECT_EQ(coverCacheFile("/games/foo.exe").parent_path(), Paths::support() / "Covers");
    EXPECT_EQ(coverCacheFile("/games/foo.exe").filename().string().size(), 24u + 4);
}

}  // namespace
}  // namespace tolvane::app::artwork
