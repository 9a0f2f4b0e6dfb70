/*
 * Checks the facts drawn from a game's files: cleaned texts, autorun labels and icons, graphics
 * API and engine, size, publisher, year, format label and the details of a Mac application. Most
 * tests build a small folder tree in a temporary directory, call one function on it and compare
 * the result. Several of them fix limits, on names, bytes or entries, that keep the work on a
 * large folder bounded. A missing file or a text without facts must give an empty result or a
 * default, not an error.
 */
#include "core/kit/GameFileFacts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::kit {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(GameFileFacts, CleanText) {
    const struct {
        std::optional<std::string> text;
        std::optional<std::string> cleaned;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {"  Unknown \n", std::nullopt},
        {"TODO", std::nullopt},
        {" \t\r\n", std::nullopt},
        {"  Acme  ", "Acme"},
        {"ToDo list", "ToDo list"},
        {"\xC2\xA0"
         "Caf\xC3\xA9\n",
         "Caf\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(cleanText(c.text), c.cleaned) << c.text.value_or("(absent)");
}

TEST(GameFileFacts, AutorunTable) {
    // Keys count without an [autorun] line before them, and the number after the comma is cut from
    // an icon. A leading equals sign is passed over, so =icon=x.ico still sets the icon, while
    // label==v keeps the second sign in its value. Bytes that are not valid UTF-8 are read as
    // Latin-1: E9 becomes C3 A9.
    const struct {
        const char* name;
        std::string content;
        std::optional<std::string> label;
        std::optional<std::string> icon;
        // Whether the icon also leads to a real file inside the disc folder; a path alone is
        // reported even when it doesn't.
        bool resolved;
    } cases[] = {
        {"label and an exe icon", "[autorun]\r\nicon=setup.exe,0\r\nlabel=My Game\r\n", "My Game", "setup.exe", false},
        {"keys in any case, backslashes", "[AutoRun]\nICON = Data\\game.ico,1\n", std::nullopt, "Data/game.ico", true},
        {"quotes removed, later label wins", "label=\"First\"\nlabel=\"Second\"\n", "Second", std::nullopt, false},
        {"key==v and =key=v", "label==v\n=icon=x.ico\n", "=v", "x.ico", false},
        {"key= and =value skipped", "label=\n=value\nlabel\n", std::nullopt, std::nullopt, false},
        {"an icon climbing out", "icon=..\\outside.ico\n", std::nullopt, "../outside.ico", false},
        {"Latin-1 text", "label=Caf\xE9\n", "Caf\xC3\xA9", std::nullopt, false},
        {"UTF-8 text", "label=Caf\xC3\xA9\n", "Caf\xC3\xA9", std::nullopt, false},
    };
    for (const auto& c : cases) {
        TempDir root;
        const fs::path disc = root.path() / "disc";
        // Written in capitals here and in two other spellings in the next test, so the file has to
        // be found whatever its case.
        root.write("disc/AUTORUN.INF", c.content);
        root.write("disc/Data/game.ico", "ico");
        // The file exists beside the disc folder, so ../outside.ico stays unresolved because it
        // leaves the folder, not because nothing is there.
        root.write("outside.ico", "ico");
        const auto info = parseAutorun({disc});
        // With neither a label nor an icon the whole result is empty, and the fields below must
        // not be read.
        if (!c.label && !c.icon) {
            EXPECT_FALSE(info) << c.name;
            continue;
        }
        ASSERT_TRUE(info) << c.name;
        EXPECT_EQ(info->label, c.label) << c.name;
        EXPECT_EQ(info->iconRelativePath, c.icon) << c.name;
        EXPECT_EQ(info->resolvedIconPath.has_value(), c.resolved) << c.name;
        if (c.resolved) {
            EXPECT_EQ(*info->resolvedIconPath, disc / "Data/game.ico") << c.name;
        }
    }
}

TEST(GameFileFacts, AutorunWithoutFactsIsPassedOverForTheNextFolder) {
    TempDir root;
    root.write("first/autorun.inf", "; a comment\n[autorun]\n[other]\n");
    // Sits in a hidden folder that must not be entered; otherwise the answer would be Hidden, as
    // this folder comes before the third.
    root.write("second/.hidden/autorun.inf", "label=Hidden\n");
    root.write("third/Autorun.inf", "label=Third\n");
    const auto info =
        parseAutorun({root.path() / "missing", root.path() / "first", root.path() / "second", root.path() / "third"});
    ASSERT_TRUE(info);
    EXPECT_EQ(info->label, "Third");
    EXPECT_FALSE(parseAutorun({root.path() / "first"}));
}

TEST(GameFileFacts, FingerprintRowsAreTestedInTableOrderOverBothSources) {
    // File names and the text of the exe are searched together, row by row: D3D11.DLL in the text
    // beats d3d9.dll in the folder because its row comes first, not because of where it was found.
    // Case doesn't matter. A frontend folder says something only next to SPEED2.EXE, and text is
    // read from an .exe but not from a .bin. With no match the API is plain DirectX and the engine
    // is absent.
    const struct {
        const char* name;
        std::vector<std::string> folderFiles;
        std::string targetName;
        std::string targetText;
        std::string api;
        std::optional<std::string> engine;
    } cases[] = {
        {"folder d3d9, exe text d3d11", {"d3d9.dll"}, "game.exe", "loads D3D11.DLL", "DirectX 11", std::nullopt},
        {"nothing", {"readme.txt"}, "game.exe", "plain", "DirectX", std::nullopt},
        {"d3dx9 in a name", {"d3dx9_43.dll"}, "game.exe", "", "DirectX 9", std::nullopt},
        {"vulkan over d3d11", {"vulkan-1.dll", "d3d11.dll"}, "game.exe", "", "Vulkan", std::nullopt},
        {"Unity", {"UnityPlayer.dll"}, "game.exe", "", "DirectX", "Unity"},
        {"Unreal by name", {}, "Game-Win64-Shipping.exe", "", "DirectX", "Unreal Engine"},
        {"FRONTEND beside SPEED2.EXE", {"FRONTEND/x", "ddraw.dll"}, "SPEED2.EXE", "", "DirectDraw", "EA EAGL2"},
        {"frontend alone", {"frontend/x"}, "game.exe", "", "DirectX", std::nullopt},
        {"Source", {"tier0.dll"}, "hl2.exe", "", "DirectX", "Source Engine"},
        {"Bink in the text of a non-exe is not read", {}, "game.bin", "binkw32.dll", "DirectX", std::nullopt},
        {"Bink in the exe's text", {}, "game.exe", "binkw32.dll opengl32.dll", "OpenGL", "Classic PC Engine"},
    };
    for (const auto& c : cases) {
        TempDir root;
        for (const std::string& file : c.folderFiles) root.write("game/" + file, "x");
        const fs::path target = root.write("game/" + c.targetName, c.targetText);
        const EngineFingerprint fingerprint = fingerprintWindowsGame(target, root.path() / "game");
        EXPECT_EQ(fingerprint.graphicsAPI, c.api) << c.name;
        EXPECT_EQ(fingerprint.engineHint, c.engine) << c.name;
    }
}

TEST(GameFileFacts, OnlyTheFirst120NamesAndSixMebibytesCount) {
    TempDir root;
    // The names run from a1000 to a1129, so zz_d3d12.dll is number 131 by name, past the 120 that
    // count.
    for (int i = 0; i < 130; ++i) root.write("game/a" + std::to_string(1000 + i), "x");
    root.write("game/zz_d3d12.dll", "x");
    // The blanks fill bytes 0 to 6291455, so the telling name starts at the first byte that is no
    // longer read. The exe lies outside the game folder and adds no name there.
    std::string text(6u * 1024 * 1024, ' ');
    text += "vulkan-1.dll";
    const fs::path target = root.write("other/game.exe", text);
    EXPECT_EQ(fingerprintWindowsGame(target, root.path() / "game").graphicsAPI, "DirectX");
}

TEST(GameFileFacts, SizeWalk) {
    TempDir root;
    const fs::path image = root.write("disc.iso", std::string(700, 'i'));
    const fs::path target = root.write("Game/game.exe", std::string(100, 'e'));
    root.write("Game/data/a.pak", std::string(50, 'd'));
    root.write("Game/.cache/big", std::string(5000, 'h'));
    fs::create_symlink(image, root.path() / "Game/link.iso");
    // An image that exists gives the size alone: 700, with nothing from the folder added.
    EXPECT_EQ(computeGameSize(target, root.path() / "Game", image), 700u);
    // With the image missing the folder is walked instead: 100 for the exe and 50 for a.pak. The
    // 5000 bytes under .cache and the 700 behind the link stay out.
    EXPECT_EQ(computeGameSize(target, root.path() / "Game", root.path() / "missing.iso"), 150u)
        << "hidden files and symbolic links are not counted";
    EXPECT_EQ(computeGameSize(target, std::nullopt, std::nullopt), 100u);
    EXPECT_EQ(computeGameSize(root.path() / "none.exe", std::nullopt, std::nullopt), 0u);
    EXPECT_EQ(computeGameSize(root.path() / "none.exe", root.path() / "nowhere", std::nullopt), 0u);

    const fs::path loose = root.write("Downloads/setup.exe", std::string(10, 's'));
    root.write("Downloads/movie.mkv", std::string(9000, 'm'));
    // A Downloads folder holds unrelated things, so only the program's own 10 bytes count, not the
    // 9000 of the film beside it.
    EXPECT_EQ(computeGameSize(loose, root.path() / "Downloads", std::nullopt), 10u);
}

TEST(GameFileFacts, SizeWalkStopsAfter2500Entries) {
    TempDir root;
    // All the files have the same size, so the result doesn't depend on the order of the walk:
    // 2500 entries of 2 bytes are 5000, where the full folder would give 6000.
    for (int i = 0; i < 3000; ++i) root.write("Game/f" + std::to_string(i), "ab");
    const fs::path target = root.path() / "Game/f0";
    EXPECT_EQ(computeGameSize(target, root.path() / "Game", std::nullopt), 5000u);
}

TEST(GameFileFacts, PublisherYearAndFormatLabels) {
    // A whole folder name has to match, which is why valveish gives nothing, and a folder such as
    // EA Games can stand for a publisher of another name.
    EXPECT_EQ(inferDeveloperFromPath("/home/u/Games/Ubisoft/Rayman/r.exe"), "Ubisoft");
    EXPECT_EQ(inferDeveloperFromPath("C:/Program Files/EA Games/NFS/speed.exe"), "Electronic Arts");
    EXPECT_EQ(inferDeveloperFromPath("/games/valveish/x.exe"), std::nullopt);

    // The first fitting year wins, so 1998-2004 gives 1998. The four digits needn't stand apart:
    // 12001 gives 2001. 1989 and 2045 fall outside the accepted years, while 2039 is still inside.
    const struct {
        std::optional<std::string> text;
        std::optional<int> year;
    } years[] = {{"(c) 1998-2004 Acme", 1998}, {"(c) 2045 Acme", std::nullopt}, {"12001", 2001},
                 {std::nullopt, std::nullopt}, {"1989", std::nullopt},          {"v2039", 2039}};
    for (const auto& c : years) EXPECT_EQ(extractYear(c.text), c.year) << c.text.value_or("(absent)");

    // Case is ignored, and the argument can be more than a plain extension: nkit.iso has two parts
    // and folder is a word for a directory. An extension without a label gives nothing.
    EXPECT_EQ(formatLabelForExtension("DMG"), ".DMG Disk Image");
    EXPECT_EQ(formatLabelForExtension("iso"), ".ISO Disc Image");
    EXPECT_EQ(formatLabelForExtension("nkit.iso"), "NKit Console ISO");
    EXPECT_EQ(formatLabelForExtension("cbr"), ".RAR Archive");
    EXPECT_EQ(formatLabelForExtension("folder"), "Game Folder");
    EXPECT_EQ(formatLabelForExtension("NES"), std::nullopt);
}

void writePlist(const TempDir& root, const std::string& bundle, const std::string& xml, bool binary) {
    const fs::path contents = root.path() / bundle / "Contents";
    // Neither copying nor converting creates the folder for Info.plist, so it has to exist first.
    fs::create_directories(contents);
    root.write(bundle + "/source.plist", xml);
    if (binary) {
        // ASSERT_EQ returns from the function without a value, so it can only stand in one that
        // returns void.
        ASSERT_EQ(testing::runTool({"plistutil", "-i", "source.plist", "-o", "Contents/Info.plist", "-f", "bin"},
                                   root.path() / bundle),
                  0);
    } else {
        fs::copy_file(root.path() / bundle / "source.plist", contents / "Info.plist");
    }
}

TEST(GameFileFacts, MacApplicationInfoInBothForms) {
    // The short version is an integer here, so it is passed over and CFBundleVersion supplies 3.1.
    // The developer comes from the second part of the identifier, with each word capitalised:
    // acme-SOFT becomes Acme-Soft.
    const std::string plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>CFBundleName</key><string>Racer</string>
<key>CFBundleShortVersionString</key><integer>3</integer>
<key>CFBundleVersion</key><string>3.1</string>
<key>NSHumanReadableCopyright</key><string>(c) 2011 Acme</string>
<key>CFBundleIdentifier</key><string>com.acme-SOFT.racer</string>
</dict></plist>
)";
    for (const bool binary : {false, true}) {
        TempDir root;
        writePlist(root, "Racer.app", plist, binary);
        if (::testing::Test::HasFatalFailure()) TOLVANE_SKIP_MISSING("plistutil");
        const auto info = parseMacAppInfo(root.path() / "Racer.app");
        ASSERT_TRUE(info) << binary;
        EXPECT_EQ(info->displayName, "Racer");
        EXPECT_EQ(info->version, "3.1") << "a number is not a text";
        EXPECT_EQ(info->copyright, "(c) 2011 Acme");
        EXPECT_EQ(info->developerHint, "Acme-Soft");
    }

    TempDir root;
    // The display name goes before the bundle name when both are there. The identifier single has
    // no second part, so it gives no developer.
    writePlist(root, "One.app",
               R"(<?xml version="1.0"?><plist version="1.0"><dict><key>CFBundleDisplayName</key><string>Shown</string>)"
               R"(<key>CFBundleName</key><string>Inner</string><key>CFBundleIdentifier</key><string>single</string>)"
               R"(</dict></plist>)",
               false);
    const auto single = parseMacAppInfo(root.path() / "One.app");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->displayName, "Shown");
    EXPECT_FALSE(single->developerHint);
    EXPECT_FALSE(single->version);

    // A valid property list, but its root is an array and not a dictionary, so no key can be
    // looked up and the result is empty, as it is for broken or missing files.
    writePlist(root, "Array.app", R"(<?xml version="1.0"?><plist version="1.0"><array/></plist>)", false);
    EXPECT_FALSE(parseMacAppInfo(root.path() / "Array.app"));
    root.write("Broken.app/Contents/Info.plist", "not a plist");
    EXPECT_FALSE(parseMacAppInfo(root.path() / "Broken.app"));
    EXPECT_FALSE(parseMacAppInfo(root.path() / "Missing.app"));
}

}  // namespace
}  // namespace tolvane::kit
