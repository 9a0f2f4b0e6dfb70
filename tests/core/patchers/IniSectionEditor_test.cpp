/*
 * Checks the INI editing by exact text: a settings text and a profile's values go in, and the
 * patched text and the list of changed keys come out. The engine presets (Unreal, Creation, RE
 * Engine) are run on small literals, so each case pins line endings, spacing and key order byte
 * for byte. One table then runs patch_ini_section under two rule sets to fix where they part. The
 * last case writes a patched file to disk and lets Python's configparser read it, which needs
 * python3 on PATH.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/patchers/EnginePresets.h"
#include "core/patchers/IniSectionEditor.h"
#include "tests/core/patchers/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::patchers {
namespace {

// In the order the keys are written when the section has none of them. The missing-section test
// compares changedKeys with this list, so reordering the preset breaks that test.
const std::vector<std::string> kUnrealKeys = {"FullscreenMode",
                                              "LastConfirmedFullscreenMode",
                                              "PreferredFullscreenMode",
                                              "bUseVSync",
                                              "ResolutionSizeX",
                                              "ResolutionSizeY",
                                              "LastUserConfirmedResolutionSizeX",
                                              "LastUserConfirmedResolutionSizeY",
                                              "FrameRateLimit",
                                              "sg.ResolutionQuality",
                                              "sg.TextureQuality",
                                              "sg.ShadowQuality",
                                              "sg.GlobalIlluminationQuality",
                                              "sg.FoliageQuality",
                                              "sg.EffectsQuality"};

TEST(IniSectionEditor, UnrealFileKeepsMarkLineEndingsAndUnknownLines) {
    // Holds one oddity per rule: a byte-order mark, a header in lower case with spaces around it,
    // one LF line among CRLF ones, a key in other case, the same key twice, a line without "=",
    // and two preset keys that also occur in other sections.
    const std::string before =
        "\xEF\xBB\xBF[ScalabilityGroups]\r\n"
        "sg.ShadowQuality=3\r\n"
        "\r\n"
        "  [/script/engine.gameusersettings]  \r\n"
        "; a comment the game wrote\n"
        "  fullscreenmode = 0\r\n"
        "ResolutionSizeX=1280\r\n"
        "bUseDesiredScreenHeight=False\r\n"
        "FullscreenMode=2\r\n"
        "not a setting\r\n"
        "\r\n"
        "\r\n"
        "[Other]\r\n"
        "FrameRateLimit=30\r\n";
    // The first fullscreenmode line takes the preset's spelling and value, and the second one,
    // FullscreenMode=2, is dropped. The lone LF becomes CRLF. Missing keys go in after the last
    // non-blank line of the section, while sg.ShadowQuality=3 and FrameRateLimit=30 stay as they
    // were in their own sections.
    const std::string expected =
        "\xEF\xBB\xBF[ScalabilityGroups]\r\n"
        "sg.ShadowQuality=3\r\n"
        "\r\n"
        "  [/script/engine.gameusersettings]  \r\n"
        "; a comment the game wrote\r\n"
        "FullscreenMode=1\r\n"
        "ResolutionSizeX=2560\r\n"
        "bUseDesiredScreenHeight=False\r\n"
        "not a setting\r\n"
        "LastConfirmedFullscreenMode=1\r\n"
        "PreferredFullscreenMode=1\r\n"
        "bUseVSync=False\r\n"
        "ResolutionSizeY=1440\r\n"
        "LastUserConfirmedResolutionSizeX=2560\r\n"
        "LastUserConfirmedResolutionSizeY=1440\r\n"
        "FrameRateLimit=120.000000\r\n"
        "sg.ResolutionQuality=67.000000\r\n"
        "sg.TextureQuality=3\r\n"
        "sg.ShadowQuality=3\r\n"
        "sg.GlobalIlluminationQuality=2\r\n"
        "sg.FoliageQuality=3\r\n"
        "sg.EffectsQuality=3\r\n"
        "\r\n"
        "\r\n"
        "[Other]\r\n"
        "FrameRateLimit=30\r\n";
    // The spaces around Epic must not matter: with 32 it gives level 3 everywhere but for global
    // illumination, which stays at 2.
    const MultiEnginePatchOutput output = patch_unreal_ini(before, "2560x1440", "FSR 2 Quality", " Epic ", 120, 32);
    EXPECT_EQ(output.patchedText, expected);
    // Keys found in the section are reported first, in file order, then the added ones.
    // ResolutionSizeX is therefore second here although it is fifth in kUnrealKeys: 2 replaced and
    // 13 added make 15.
    EXPECT_EQ(output.changedKeys.front(), "FullscreenMode");
    EXPECT_EQ(output.changedKeys[1], "ResolutionSizeX");
    EXPECT_EQ(output.changedKeys.size(), 15u);
}

TEST(IniSectionEditor, MissingSectionIsAppendedAfterOneBlankLine) {
    // The text already ends in a newline, so a single further one makes the blank line. The result
    // ends without a newline after the last added key.
    const MultiEnginePatchOutput fromText = patch_unreal_ini("[Core]\nx=1\n", "1920x1080", "Native", "High", 60, 16);
    EXPECT_TRUE(
        fromText.patchedText.starts_with("[Core]\nx=1\n\n[/Script/Engine.GameUserSettings]\nFullscreenMode=1\n"));
    EXPECT_TRUE(
        fromText.patchedText.ends_with("sg.ResolutionQuality=100.000000\nsg.TextureQuality=2\nsg.ShadowQuality=2\n"
                                       "sg.GlobalIlluminationQuality=2\nsg.FoliageQuality=2\nsg.EffectsQuality=2"));
    EXPECT_EQ(fromText.changedKeys, kUnrealKeys);

    // Empty text gets neither a leading blank line nor a byte-order mark; the header is the very
    // first thing written.
    const MultiEnginePatchOutput empty = patch_creation_ini("", "1920x1080");
    EXPECT_EQ(empty.patchedText,
              "[Display]\nbFull Screen=0\nbBorderless=1\niSize W=1920\niSize H=1080\niVSyncPresentInterval=0");
    EXPECT_EQ(empty.changedKeys,
              (std::vector<std::string>{"bFull Screen", "bBorderless", "iSize W", "iSize H", "iVSyncPresentInterval"}));
}

TEST(IniSectionEditor, AddedKeysGoBeforeTheBlankLinesClosingTheSection) {
    // [display] matches the preset's [Display] and keeps its own spelling. The spaces around "="
    // go when the line is rewritten, and bBorderless under [Other] must not count as already
    // present.
    const std::string before = "[display]\niSize W = 800\n\n\n[Other]\nbBorderless=0\n";
    EXPECT_EQ(patch_creation_ini(before, "1920x1080").patchedText,
              "[display]\niSize W=1920\nbFull Screen=0\nbBorderless=1\niSize H=1080\niVSyncPresentInterval=0\n\n\n"
              "[Other]\nbBorderless=0\n");
}

TEST(IniSectionEditor, PresetValues) {
    struct Case {
        std::string upscale;
        std::string tier;
        int ram;
        std::string quality;
        UnrealScalability levels;
    };
    // The second number decides what Epic and Ultra yield: at 16 Epic gets the same levels as High
    // does in the test above, at 24 and 32 the higher ones. The spaces around Ultra and the
    // lower-case low show that tiers are matched trimmed and without regard to case.
    const std::vector<Case> cases = {
        {"FSR 2 Quality", "Epic", 16, "67", {2, 2, 2, 2, 2}},
        {"FSR 2 Balanced", "Epic", 32, "58", {3, 3, 2, 3, 3}},
        {"FSR 2 Performance", " Ultra ", 24, "50", {3, 3, 2, 3, 3}},
        {"Native", "Medium", 8, "100", {2, 1, 1, 1, 1}},
        {"Off", "low", 64, "100", {1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Compared as text so that the type counts too: std::to_string prints an integer as 67 but
        // a floating-point value as 67.000000.
        EXPECT_EQ(std::to_string(unrealResolutionQuality(c.upscale)), c.quality) << c.upscale;
        EXPECT_EQ(unrealScalabilityLevel(c.tier, c.ram), c.levels) << c.tier << " " << c.ram;
    }
    // The spaces in "2560 x 1440" are gone from the written resolution, and the rate is written
    // with two decimals, 120 as 120.00Hz.
    EXPECT_EQ(patch_re_engine_ini("", "2560 x 1440", 120).patchedText,
              "[Render]\nFullScreenMode=false\nWindowMode=Borderless\nVSync=false\nResolution=2560x1440\n"
              "RefreshRate=120.00Hz");
}

// Where the core library's editor and the application's differ: the byte-order marks taken off, and which
// characters trimming removes (here a lone carriage return after a key in an LF file).
TEST(IniSectionEditor, LibraryAndApplicationRulesSideBySide) {
    struct Case {
        std::string name;
        std::string text;
        std::string library;
        std::string application;
    };
    // In each case but the last, the application's rules fail to recognise something the library's
    // rules do. An unrecognised header gets a second [Render] section appended, an unrecognised
    // key gets a second VSync line, and an unrecognised blank line ends up before the new key
    // instead of after it. No input holds a CRLF pair, so new lines end in LF.
    const std::vector<Case> cases = {
        {"two marks", "\xEF\xBB\xBF\xEF\xBB\xBF[Render]\nVSync=true", "\xEF\xBB\xBF[Render]\nVSync=false",
         "\xEF\xBB\xBF\xEF\xBB\xBF[Render]\nVSync=true\n\n[Render]\nVSync=false"},
        {"carriage return after a key", "[Render]\nVSync\r=1", "[Render]\nVSync=false",
         "[Render]\nVSync\r=1\nVSync=false"},
        {"carriage return after the header", "X=1\n[Render]\r", "X=1\n[Render]\r\nVSync=false",
         "X=1\n[Render]\r\n\n[Render]\nVSync=false"},
        {"carriage return as the closing blank line", "[Render]\nA=1\n\r", "[Render]\nA=1\nVSync=false\n\r",
         "[Render]\nA=1\n\r\nVSync=false"},
        {"no-break spaces around a key", "[Render]\n\xC2\xA0VSync\xC2\xA0=1", "[Render]\nVSync=false",
         "[Render]\nVSync=false"},
    };
    // One pair is enough, since the cases differ in how lines are recognised and not in the values
    // written.
    const SettingPairs pairs = {{"VSync", "false"}};
    for (const Case& c : cases) {
        EXPECT_EQ(patch_ini_section(c.text, "[Render]", pairs, kLibraryIniRules).patchedText, c.library) << c.name;
        EXPECT_EQ(patch_ini_section(c.text, "[Render]", pairs, kApplicationIniRules).patchedText, c.application)
            << c.name;
    }
}

TEST(IniSectionEditor, PatchedFileReadsBackWithPythonConfigparser) {
    testing::TempDir dir;
    // Two of the preset's keys are present and 13 are missing, so a correct patch leaves 15 in the
    // section. The sg.ShadowQuality=1 of the other section must still be 1 afterwards.
    const std::string before =
        "\xEF\xBB\xBF[/Script/Engine.GameUserSettings]\r\nbUseVSync=True\r\n"
        "ResolutionSizeX=800\r\n\r\n[ScalabilityGroups]\r\nsg.ShadowQuality=1\r\n";
    const auto file = dir.write("GameUserSettings.ini",
                                patch_unreal_ini(before, "3024x1964", "FSR 2 Balanced", "High", 120, 16).patchedText);
    // strict=True makes configparser raise on a repeated section or key, which ends python3 with a
    // non-zero status. Setting optionxform to str keeps the case of keys, which would otherwise be
    // lowered, and utf-8-sig takes off the byte-order mark that would hide the first header.
    const std::string script =
        "import configparser, sys\n"
        "c = configparser.ConfigParser(strict=True, interpolation=None)\n"
        "c.optionxform = str\n"
        "c.read(sys.argv[1], encoding='utf-8-sig')\n"
        "s = c['/Script/Engine.GameUserSettings']\n"
        "print(len(s), s['ResolutionSizeX'], s['ResolutionSizeY'], s['bUseVSync'], s['sg.ResolutionQuality'],\n"
        "      c['ScalabilityGroups']['sg.ShadowQuality'])\n";
    std::string output;
    ASSERT_EQ(testing::runTool({"python3", "-c", script, file.string()}, &output), 0);
    EXPECT_EQ(output, "15 3024 1964 False 58.000000 1\n");
}

}  // namespace
}  // namespace tolvane::patchers
