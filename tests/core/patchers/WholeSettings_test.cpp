// A bottle's cxbottle.conf or a game's INI or XML settings file that holds what the editors do not understand is
// never rewritten: the file keeps its bytes, no backup is made of it, and a copy of it is set aside.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/patchers/AsideCopy.h"
#include "core/patchers/BottleConfigPatcher.h"
#include "core/patchers/MultiEngineSettingsPatcher.h"
#include "core/patchers/SettingsPatcher.h"
#include "core/patchers/WholeXml.h"
#include "tests/core/patchers/FaultyFileSystem.h"
#include "tests/core/patchers/UltraProfile.h"
#include "tests/support/TempDir.h"

namespace tolvane::patchers {
namespace {

using testing::kUltraProfile;

// One row of the parametrised test: which file to create, the bytes to put in it and the edit to
// try. The name doubles as the test's name, so it has to be unique and made of letters, digits and
// underscores.
struct DamagedFile {
    std::string name;
    std::string fileName;
    std::string bytes;
    // The edit that would rewrite the file were it understood.
    std::function<void(const Path&)> edit;
};

// This wrapper and the three below fix every argument but the path, so that editors with different
// signatures fit the one function type in DamagedFile.
void bottleHUD(const Path& file) { BottleConfigPatcher::applyHUD(true, false, file, false, "Elden Ring"); }
void unrealSettings(const Path& file) {
    MultiEngineSettingsPatcher::apply(ConfigFormat::unrealINI, kUltraProfile, file, "Hogwarts Legacy", 16, false);
}
void xmlSettings(const Path& file) {
    const model::GameProfile profile{8, 8192, 60, "2560x1440", "FSR 2 Balanced", "High", {}};
    SettingsPatcher::apply(profile, file, "Red Dead Redemption 2", std::nullopt, false, false);
}
void creationSettings(const Path& file) {
    MultiEngineSettingsPatcher::apply(ConfigFormat::creationINI, kUltraProfile, file, "Starfield", 16, false);
}

// Complete on its own, so a case can append a cut line to it, and the test of whole files further
// down can expect it to be accepted.
const std::string kBottle =
    "[Bottle]\n\"Template\" = \"win10_64\"\n\n[EnvironmentVariables]\n\"WINEDEBUG\" = \"-all\"\n";
// Read once at namespace scope, outside any test, because the damaged XML cases are cut and
// spliced from these bytes.
const std::string kSystemXml = testing::readFile(testing::testDataPath("core/patchers/data/system.xml"));
const std::string kUnreal = "[/Script/Engine.GameUserSettings]\r\nbUseVSync=True\r\nResolutionSizeX=1280\r\n";

class DamagedSettings : public ::testing::TestWithParam<DamagedFile> {};

// The edit has to end in a PatchError. A normal return reaches FAIL, and an exception of another
// type is not caught here, so it fails the test too.
TEST_P(DamagedSettings, AreLeftAsTheyAreWithACopySetAside) {
    testing::TempDir dir;
    const Path file = dir.write(GetParam().fileName, GetParam().bytes);
    try {
        GetParam().edit(file);
        FAIL() << "the damaged file was rewritten";
    } catch (const PatchError& error) {
        EXPECT_EQ(error.kind(), PatchError::Kind::notUnderstood);
        // This has to stop the test on failure, since the checks below work on the copy's file
        // name.
        ASSERT_FALSE(error.backup().empty());
        // The message must name the copy, so that whoever reads the error can find it.
        EXPECT_NE(std::string(error.what()).find(error.backup().filename().string()), std::string::npos)
            << error.what();
        EXPECT_TRUE(error.backup().filename().string().starts_with(GetParam().fileName + ".unreadable-"));
        EXPECT_EQ(testing::readFile(error.backup()), GetParam().bytes);
    }
    EXPECT_EQ(testing::readFile(file), GetParam().bytes);
    // The directory starts empty, so two names mean the file itself and the copy. A backup made
    // before the refusal would be a third.
    EXPECT_EQ(testing::sortedNames(dir.path()).size(), 2u) << "the file and its aside copy, no backup";

    // Asked again, the refusal stands and the same copy serves.
    EXPECT_THROW(GetParam().edit(file), PatchError);
    // Still two names after the second attempt: a copy under a new stamp would have raised the
    // count.
    EXPECT_EQ(testing::sortedNames(dir.path()).size(), 2u);
    EXPECT_EQ(testing::readFile(file), GetParam().bytes);
}

// The XML cases rely on text being present in system.xml. Where it is gone, insert() throws
// out_of_range, but substr(0, npos) gives the whole file, so XmlWithoutItsClosingTag would hand in
// an undamaged one. In BottleOverwrittenByAProgram the first byte is a separate literal because
// the "E" after it would be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettings,
    ::testing::Values(
        DamagedFile{"BottleWithANulInAVariable", "cxbottle.conf",
                    std::string("[EnvironmentVariables]\n\"WINE\0DEBUG\" = \"-all\"\n", 42), bottleHUD},
        DamagedFile{"BottleCutMidLine", "cxbottle.conf", kBottle + "\"MTL_HUD_EN", bottleHUD},
        DamagedFile{"BottleOfMixedLineEnds", "cxbottle.conf",
                    "[Bottle]\r\n\"Template\" = \"win10_64\"\n[EnvironmentVariables]\n\"WINEDEBUG\" = \"-all\"\n",
                    bottleHUD},
        DamagedFile{"BottleOverwrittenByAProgram", "cxbottle.conf",
                    "\x7F"
                    "ELF\x02\x01\x01\x03>\x01",
                    bottleHUD},
        DamagedFile{"UnrealWithLoneCarriageReturns", "GameUserSettings.ini",
                    "[/Script/Engine.GameUserSettings]\rbUseVSync=True\rResolutionSizeX=1280\r", unrealSettings},
        DamagedFile{"UnrealWithATextLine", "GameUserSettings.ini",
                    kUnreal + "this line was pasted from a forum post\r\n", unrealSettings},
        DamagedFile{"UnrealWithASecondByteOrderMark", "GameUserSettings.ini", "\xEF\xBB\xBF\xEF\xBB\xBF" + kUnreal,
                    unrealSettings},
        DamagedFile{"CreationWithAKeylessSetting", "StarfieldPrefs.ini", "[Display]\n=1920\niSize H=1080\n",
                    creationSettings},
        DamagedFile{"XmlWithoutItsClosingTag", "system.xml",
                    kSystemXml.substr(0, kSystemXml.rfind("</rage__fwuiSystemSettingsCollection>")), xmlSettings},
        DamagedFile{"XmlWithAStrayTag", "system.xml",
                    std::string(kSystemXml).insert(kSystemXml.find("\t<graphics>"), "\t<graphics\n"), xmlSettings},
        DamagedFile{"XmlWithAnOpenAttribute", "system.xml",
                    std::string(kSystemXml).insert(kSystemXml.find("<vSync value=\"1\""), "<x a=\"1 />\n"),
                    xmlSettings},
        DamagedFile{"XmlWithAStrayAmpersand", "system.xml",
                    std::string(kSystemXml).insert(kSystemXml.find("kSettingsConfigSource"), "& "), xmlSettings},
        DamagedFile{"XmlWithATrailerAfterTheRoot", "system.xml", kSystemXml + "PK\x03\x04", xmlSettings}),
    [](const auto& info) { return info.param.name; });

TEST(WholeSettings, FilesAsProgramsWriteThemReadWhole) {
    // The texts cover what must not be mistaken for damage: CRLF breaks, both comment signs,
    // blanks around a key or inside it, a missing final newline and an empty file. Both pairs of
    // rules have to accept them, as a wrong refusal would block the edit of a good file.
    for (const std::string& text : {kBottle, kUnreal, std::string("\xEF\xBB\xBF; comment\n# too\n\n[A]\n k = v \n"),
                                    std::string(), std::string("[Display]\r\niSize W=1920\r\n\tiSize H=1080")}) {
        EXPECT_TRUE(readsAsWholeSettings(text, BomRule::EveryLeadingMark, TrimRule::WhiteSpace)) << text;
        EXPECT_TRUE(readsAsWholeSettings(text, BomRule::FirstMarkOnly, TrimRule::SpacesAndTabs)) << text;
    }
}

TEST(WholeSettings, XmlAsTheGameWritesItReadsWhole) {
    for (const char* name : {"system.xml", "system.high-2560x1440.xml"}) {
        EXPECT_TRUE(
            readsAsWholeXml(testing::readFile(testing::testDataPath(std::string("core/patchers/data/") + name))))
            << name;
    }
    // Packs into one document the forms a simple scan for angle brackets would trip over: tags
    // inside CDATA and inside a comment, both quote styles, a doctype, a character reference and a
    // byte order mark.
    EXPECT_TRUE(
        readsAsWholeXml("\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!DOCTYPE a>\n<a x='1' y=\"&amp;\">"
                        "<![CDATA[<b>]]>&#38;<c/><!-- <d> --></a>\n"));
    // In order: no root, an unclosed root, a mismatched end tag, two roots, text before the root,
    // an unquoted attribute value and an entity without its semicolon. Unlike empty INI text, an
    // empty document is refused here.
    for (const char* broken : {"", "<a>", "<a></b>", "<a/><b/>", "text<a/>", "<a x=1/>", "<a>&amp</a>"}) {
        EXPECT_FALSE(readsAsWholeXml(broken)) << broken;
    }
}

TEST(AsideCopy, TheNameCarriesTheUtcStampAndAFileIsCopiedOnce) {
    const auto moment =
        std::chrono::system_clock::time_point(std::chrono::seconds(1'797'402'600));  // 2026-12-16 06:30 UTC
    // asideName() takes the time as an argument, so the exact name can be checked without a clock.
    EXPECT_EQ(asideName("/s/telemetry-history.json", moment).string(),
              "/s/telemetry-history.json.unreadable-20261216T063000Z");

    testing::TempDir dir;
    const Path file = dir.write("cxbottle.conf", "one");
    const AsideCopy first = copyAsideOnce(file, localFileSystem());
    EXPECT_TRUE(first.madeNow);
    // The bytes have not changed since the first call, so the existing copy is returned and
    // madeNow is false.
    const AsideCopy again = copyAsideOnce(file, localFileSystem());
    EXPECT_FALSE(again.madeNow);
    EXPECT_EQ(again.file, first.file);
    dir.write("cxbottle.conf", "two");
    const AsideCopy changed = copyAsideOnce(file, localFileSystem());
    EXPECT_TRUE(changed.madeNow);
    // The stamp goes no finer than whole seconds and both copies are likely to be made within the
    // same one, so the stamp alone cannot be what keeps the names apart.
    EXPECT_NE(changed.file, first.file) << "changed bytes get a copy of their own";
    // The earlier copy must survive the later one, or the first set of bytes would be lost.
    EXPECT_EQ(testing::readFile(first.file), "one");
    EXPECT_EQ(testing::readFile(changed.file), "two");
}

}  // namespace
}  // namespace tolvane::patchers
