#include <gtest/gtest.h>

#include <algorithm>

#include "app/import/ImporterVocabulary.h"

namespace tolvane::app::importer {
namespace {

TEST(ImporterVocabulary, SetsAreDisjointAndTheirUnionIsSorted) {
    const std::vector<std::string>& all = allSupportedExtensions();
    // The Part's 83 extensions plus "appimage", this system's own application package.
    EXPECT_EQ(all.size(), 84u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "an extension is in two sets";
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 5),
              (std::vector<std::string>{"32x", "3ds", "7z", "a26", "app"}));
    EXPECT_EQ(windowsExtensions().size(), 5u);
    EXPECT_EQ(discExtensions().size(), 6u);
    EXPECT_EQ(archiveExtensions().size(), 11u);
    EXPECT_EQ(consoleExtensions().size(), 59u);
    EXPECT_TRUE(macExtensions().contains("appimage"));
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
    EXPECT_TRUE(GameImportError::rarExtractorMissing().description().starts_with("This .rar archive uses encryption"));
    EXPECT_TRUE(GameImportError::rarExtractorMissing().payload().empty());
}

TEST(ImporterVocabulary, NameHelpers) {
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

    const struct {
        std::string name;
        std::string base;
    } bases[] = {
        {"Pack.TAR.GZ", "Pack"}, {"pack.tgz", "pack"},   {"game.tar.zst", "game"}, {"game.zip", "game"},
        {"noext", "noext"},      {"a.tar.bz2", "a"},     {"b.tar.xz", "b"},        {"c.tar", "c"},
    };
    for (const auto& c : bases) EXPECT_EQ(stripCompoundArchiveExtension(c.name), c.base) << c.name;

    EXPECT_EQ(lowerExtension("Game.ISO"), "iso");
    EXPECT_EQ(lowerExtension("noext"), "");
    EXPECT_EQ(lowerExtension(".hidden"), "");
    EXPECT_EQ(lowerExtension("trailing."), "");
    EXPECT_EQ(lowerExtension("Tool.AppImage"), "appimage");
}

}  // namespace
}  // namespace tolvane::app::importer
