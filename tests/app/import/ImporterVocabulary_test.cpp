/*
 * Pins the words and lists the importer works with: the extension sets, the error texts, the
 * helpers that turn file names into titles, base names and extensions, and the content types
 * offered to the desktop. The helpers are tested by tables of input and expected output. Content
 * types come from the MIME database found through the XDG variables, so one test points these at a
 * small database it writes, and another at the installed one. The last test then holds the
 * project's desktop entry against the resulting list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/import/ImporterVocabulary.h"
#include "core/text/AsciiCase.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::importer {
namespace {

TEST(ImporterVocabulary, SetsAreDisjointAndTheirUnionIsSorted) {
    const std::vector<std::string>& all = allSupportedExtensions();
    // The Part's 83 extensions plus "appimage", this system's own application package.
    EXPECT_EQ(all.size(), 84u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    // adjacent_find sees only equal neighbours, so it proves there are no duplicates because the
    // list was found sorted just above.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "an extension is in two sets";
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 5),
              (std::vector<std::string>{"32x", "3ds", "7z", "a26", "app"}));
    EXPECT_EQ(windowsExtensions().size(), 5u);
    EXPECT_EQ(discExtensions().size(), 6u);
    EXPECT_EQ(archiveExtensions().size(), 11u);
    EXPECT_EQ(consoleExtensions().size(), 59u);
    EXPECT_TRUE(macExtensions().contains("appimage"));
    // A cue sheet belongs to the console set and must stay out of the disc set, or the union would
    // hold "cue" twice.
    EXPECT_TRUE(consoleExtensions().contains("cue"));
    EXPECT_FALSE(discExtensions().contains("cue"));
    EXPECT_TRUE(genericParentFolderNames().contains("x64"));
    EXPECT_EQ(genericParentFolderNames().size(), 9u);
}

TEST(ImporterVocabulary, ErrorTexts) {
    const struct {
        GameImportError error;
        std::string text;
    } cases[] = {
        {GameImportError::unsupportedFormat("txt"),
         "Unsupported file format \u201C.txt\u201D. Tolvane supports .zip, .rar, .7z, .tar.*, .iso, .nkit.iso, .dmg, "
         ".exe, .msi, .app, .pkg, console ROMs/discs, and game folders."},
        {GameImportError::mountFailed("busy"), "Could not mount disc image: busy"},
        {GameImportError::extractionFailed("bad"), "Could not extract archive: bad"},
        {GameImportError::noLaunchableFound("Pack"),
         "No playable game (.exe, .app, console ROM/disc, or installer) was found inside \u201CPack\u201D."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.description(), c.text);
    // Only the beginning of this text is pinned, so its advice can be reworded. The error names no
    // file or reason, hence the empty payload.
    EXPECT_TRUE(GameImportError::rarExtractorMissing().description().starts_with("This .rar archive uses encryption"));
    EXPECT_TRUE(GameImportError::rarExtractorMissing().payload().empty());
}

TEST(ImporterVocabulary, NameHelpers) {
    // Underscores, dots and white space become spaces, runs shrink to one space and the ends are
    // trimmed: "Some_Game.v1.0" gives "Some Game v1 0". A name that would have nothing left, such
    // as "___", is returned unchanged, so a title does not become empty.
    const struct {
        std::string raw;
        std::string title;
    } titles[] = {
        {"Super_Mario.Bros  Deluxe", "Super Mario Bros Deluxe"},
        {"  A__B  ", "A B"},
        {"___", "___"},
        {"...", "..."},
        {"Some_Game.v1.0", "Some Game v1 0"},
        {"Tab\tand\nline", "Tab and line"},
    };
    for (const auto& c : titles) EXPECT_EQ(cleanDisplayTitle(c.raw), c.title) << c.raw;

    // A tar suffix goes together with its compression suffix whatever the case, and the rest keeps
    // its own case: "Pack.TAR.GZ" gives "Pack", not "Pack.TAR". A name without an extension stays
    // as it is.
    const struct {
        std::string name;
        std::string base;
    } bases[] = {
        {"Pack.TAR.GZ", "Pack"}, {"pack.tgz", "pack"}, {"game.tar.zst", "game"}, {"game.zip", "game"},
        {"noext", "noext"},      {"a.tar.bz2", "a"},   {"b.tar.xz", "b"},        {"c.tar", "c"},
    };
    for (const auto& c : bases) EXPECT_EQ(stripCompoundArchiveExtension(c.name), c.base) << c.name;

    // Only the last path component counts, and only its last dot, so "dot.dir/noext" has no
    // extension and "a.tar.GZ" has "gz". A dot that begins the name starts no extension, as in
    // ".hidden", but in "..x" the second dot does and gives "x".
    const struct {
        std::string_view name;
        std::string_view extension;
    } extensions[] = {
        {"Game.ISO", "iso"},
        {"noext", ""},
        {".hidden", ""},
        {"trailing.", ""},
        {"Tool.AppImage", "appimage"},
        {"a.tar.GZ", "gz"},
        {"/games/Disc.Cue", "cue"},
        {"dot.dir/noext", ""},
        {"games/", ""},
        {".", ""},
        {"..", ""},
        {"..x", "x"},
        {"/a/.b", ""},
        {"", ""},
    };
    for (const auto& c : extensions) {
        EXPECT_EQ(lowerExtension(c.name), c.extension) << c.name;
        // The same as the file system library reads a path's extension.
        const std::string byPath = std::filesystem::path(c.name).filename().extension().string();
        // The library's extension includes the dot, and for "trailing." it is the dot alone. The
        // size check turns that into an empty text; otherwise substr(1) drops the dot.
        EXPECT_EQ(lowerExtension(c.name), byPath.size() > 1 ? text::asciiLowercased(byPath.substr(1)) : "") << c.name;
    }
}

// Collects the types of the MimeType lines in the source tree's desktop entry. A file that cannot
// be opened gives an empty list, which the caller has to tell apart from success.
std::vector<std::string> desktopEntryTypes() {
    std::ifstream entry(std::string(TOLVANE_SOURCE_DIR) + "/data/tolvane-studio.desktop");
    std::string line;
    std::vector<std::string> types;
    while (std::getline(entry, line)) {
        if (!line.starts_with("MimeType=")) continue;
        // The key "MimeType=" is nine characters long, so the list of types starts at index 9.
        std::stringstream list(line.substr(9));
        for (std::string type; std::getline(list, type, ';');) {
            // Two semicolons in a row give an empty piece, which is not a type.
            if (!type.empty()) types.push_back(type);
        }
    }
    return types;
}

// The desktop's MIME database decides the types: a database of our own shows the order, the weights, the
// case rules, the duplicates and the types that are no file data.
TEST(ImporterVocabulary, ContentTypesFollowTheDesktopsDatabase) {
    const testing::TempDir home;
    // For "iso" the weight 80 beats 50. For "nes" the 60 here beats the 40 of the second database,
    // which still supplies "7z". The "*.GB" line marked cs does not match "gb", "*.zipped" does
    // not stand in for "zip", and the inode type is dropped. The two malformed lines are passed
    // over without ending the read.
    home.write("data/mime/globs2",
               "# generated\n"
               "80:application/x-cd-image:*.iso\n"
               "50:application/x-wii-rom:*.iso\n"
               "60:application/x-nes-rom:*.NES\n"
               "50:application/x-nes-rom:*.unf\n"
               "50:text/x-case-sensitive:*.GB:cs\n"
               "50:application/x-gameboy-rom:*.gb\n"
               "50:inode/x-bundle:*.sparsebundle\n"
               "50:application/zip:*.zip\n"
               "50:application/x-other:*.zipped\n"
               "broken line\n"
               "x:application/x-bad-weight:*.bin\n");
    home.write("low/mime/globs2", "90:application/x-7z-compressed:*.7z\n40:application/x-lower:*.nes\n");
    // The variables must be set before the call below. They are declared after home, so they are
    // destroyed before the folder they point to.
    const testing::ScopedEnv dataHome("XDG_DATA_HOME", (home.path() / "data").string());
    const testing::ScopedEnv dataDirs("XDG_DATA_DIRS", (home.path() / "low").string());
    // The order is part of the check. The first two types are expected although neither database
    // names them, and the NES type appears once although two lines give it.
    EXPECT_EQ(supportedContentTypes(),
              (std::vector<std::string>{"inode/directory", "application/vnd.appimage", "application/x-cd-image",
                                        "application/zip", "application/x-7z-compressed", "application/x-gameboy-rom",
                                        "application/x-nes-rom"}));
}

TEST(ImporterVocabulary, TheDesktopEntryClaimsOnlyTypesTheImporterTakes) {
    const testing::ScopedEnv dataHome("XDG_DATA_HOME", std::nullopt);
    const testing::ScopedEnv dataDirs("XDG_DATA_DIRS", "/usr/share");
    // The checks below need the installed database, so its absence skips the test and does not
    // fail it.
    if (!std::filesystem::exists("/usr/share/mime/globs2")) TOLVANE_SKIP_MISSING("shared-mime-info");
    const std::vector<std::string> types = supportedContentTypes();
    EXPECT_NE(std::find(types.begin(), types.end(), "application/x-ms-dos-executable"), types.end());
    EXPECT_EQ(std::count(types.begin(), types.end(), "application/x-cd-image"), 1);
    const std::vector<std::string> claimed = desktopEntryTypes();
    // Without this check an unreadable desktop entry would leave the loop below with nothing to
    // compare, and the test would pass.
    ASSERT_FALSE(claimed.empty());
    // The check goes one way: each claimed type must be supported, but a supported type may be
    // missing from the desktop entry.
    for (const std::string& type : claimed) {
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;
    }
}

}  // namespace
}  // namespace tolvane::app::importer
