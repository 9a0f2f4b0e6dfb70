/*
 * Drives MultiEngineSettingsPatcher through whole applies on files in temporary folders and
 * through its text-only edits. An apply reads the file, makes a backup beside it, writes the new
 * text, reads it back and restores the earlier file when that check fails. FaultyFileSystem breaks
 * a chosen step by its call number, so the failure cases depend on the order and number of these
 * calls. What is checked afterwards is the error, the file's bytes and mode, and which names are
 * left in the folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/json/JsonReader.h"
#include "core/patchers/MultiEngineSettingsPatcher.h"
#include "core/patchers/SettingsPatcher.h"
#include "tests/core/patchers/FaultyFileSystem.h"
#include "tests/core/patchers/UltraProfile.h"
#include "tests/support/TempDir.h"

namespace tolvane::patchers {
namespace {

using testing::FaultyFileSystem;
using Step = FaultyFileSystem::Step;

using testing::kUltraProfile;

// Starts with a byte-order mark, has "version" ahead of "data" and ends in a newline, so the edit
// has something to normalise. MaxFPS and Volume are the options that must come through with their
// values unchanged.
const std::string kUserSettings =
    "\xEF\xBB\xBF{\n"
    "  \"version\": 3,\n"
    "  \"data\": [\n"
    "    {\"group_name\": \"/video/display\", \"options\": [\n"
    "      {\"name\": \"Resolution\", \"type\": \"string\", \"value\": \"3840x2160\"},\n"
    "      {\"name\": \"VSync\", \"value\": true},\n"
    "      {\"name\": \"MaxFPS\", \"value\": 60}\n"
    "    ]},\n"
    "    {\"group_name\": \"/audio\", \"options\": [{\"name\": \"Volume\", \"value\": 80}]}\n"
    "  ]\n"
    "}\n";

TEST(MultiEngineSettingsPatcher, WritesUnrealSettingsKeepingTheMode) {
    testing::TempDir dir;
    const std::string before = "[/Script/Engine.GameUserSettings]\r\nbUseVSync=True\r\n";
    const Path file = dir.write("GameUserSettings.ini", before);
    // 0600 differs from the usual mode of a new file, so finding it after the apply shows that it
    // was carried over.
    localFileSystem().setPermissions(file, 0600);
    const ApplyReport report =
        MultiEngineSettingsPatcher::apply(ConfigFormat::unrealINI, kUltraProfile, file, "Hogwarts Legacy", 16, false);
    EXPECT_EQ(report.engineLabel, "Unreal INI");
    EXPECT_EQ(report.changedKeys.size(), 15u);
    EXPECT_TRUE(report.summary().starts_with("Wrote 15 Unreal INI settings \xC2\xB7 backup GameUserSettings.ini.bak-"));
    // The backup holds the bytes from before the edit, CRLF line ends included.
    EXPECT_EQ(testing::readFile(report.backupURL), before);
    // The text-only edit gives the expected result, so this checks that apply writes just that
    // text; the INI rules themselves are tested elsewhere.
    EXPECT_EQ(testing::readFile(file),
              MultiEngineSettingsPatcher::patchUnrealINI(before, kUltraProfile, 16).patchedText);
    EXPECT_EQ(*localFileSystem().permissions(file), 0600u);
}

TEST(MultiEngineSettingsPatcher, JsonEditSortsAndDropsTheMark) {
    const auto output = MultiEngineSettingsPatcher::patchCyberpunkJSON(kUserSettings, kUltraProfile);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->changedKeys, (std::vector<std::string>{"Resolution", "VSync"}));
    // The document is written anew, not edited in place: object keys are sorted, so "data"
    // precedes "version", arrays keep their order, the indent is two spaces, and there is no final
    // newline.
    EXPECT_EQ(output->patchedText,
              "{\n"
              "  \"data\": [\n"
              "    {\n"
              "      \"group_name\": \"/video/display\",\n"
              "      \"options\": [\n"
              "        {\n"
              "          \"name\": \"Resolution\",\n"
              "          \"type\": \"string\",\n"
              "          \"value\": \"1920x1080\"\n"
              "        },\n"
              "        {\n"
              "          \"name\": \"VSync\",\n"
              "          \"value\": false\n"
              "        },\n"
              "        {\n"
              "          \"name\": \"MaxFPS\",\n"
              "          \"value\": 60\n"
              "        }\n"
              "      ]\n"
              "    },\n"
              "    {\n"
              "      \"group_name\": \"/audio\",\n"
              "      \"options\": [\n"
              "        {\n"
              "          \"name\": \"Volume\",\n"
              "          \"value\": 80\n"
              "        }\n"
              "      ]\n"
              "    }\n"
              "  ],\n"
              "  \"version\": 3\n"
              "}");
    // Valid JSON of the wrong shape, here a group that is a number and a root that is an array,
    // gives no output instead of an exception.
    EXPECT_FALSE(MultiEngineSettingsPatcher::patchCyberpunkJSON("{\"data\": [1]}", kUltraProfile));
    EXPECT_FALSE(MultiEngineSettingsPatcher::patchCyberpunkJSON("[]", kUltraProfile));
}

TEST(MultiEngineSettingsPatcher, RefusedFormatsLeaveNoBackup) {
    testing::TempDir dir;
    // Has the right shape but no option that the edit looks for, so the refusal comes from finding
    // nothing to change and not from a parse error.
    const std::string unmatched = "{\"data\": [{\"options\": [{\"name\": \"Volume\", \"value\": 1}]}]}";
    const Path file = dir.write("UserSettings.json", unmatched);
    struct Case {
        ConfigFormat format;
        std::vector<std::string> keys;
    };
    // The cases share one file, which works only because a refused apply leaves it alone; the
    // checks after the loop cover all three at once.
    for (const Case& c : std::vector<Case>{{ConfigFormat::jsonConfig, {"Resolution", "WindowMode"}},
                                           {ConfigFormat::none, {"none"}},
                                           {ConfigFormat::rdr2XML, {"rdr2XML"}}}) {
        try {
            MultiEngineSettingsPatcher::apply(c.format, kUltraProfile, file, "Cyberpunk 2077", 16, false);
            ADD_FAILURE() << textForm(c.format);
        } catch (const PatchError& error) {
            EXPECT_EQ(error, PatchError::missingKeys(c.keys));
        }
    }
    EXPECT_EQ(testing::readFile(file), unmatched);
    EXPECT_EQ(testing::sortedNames(dir.path()), std::vector<std::string>{"UserSettings.json"});
    // The folder Saved does not exist either, and this must still be a PatchError and not a bare
    // file system error.
    EXPECT_THROW(MultiEngineSettingsPatcher::apply(ConfigFormat::unrealINI, kUltraProfile,
                                                   dir.path() / "Saved" / "x.ini", "Cyberpunk 2077", 16, false),
                 PatchError);
}

TEST(MultiEngineSettingsPatcher, FailuresAfterTheBackupPutThePreviousFileBack) {
    struct Case {
        std::string name;
        std::function<void(FaultyFileSystem&)> inject;
        std::optional<PatchError::Kind> kind;  // absent: the file system's own error
    };
    // Read 1 fetches the text to patch and read 2 is the read-back. The fault wrapper passes
    // writeAtomically on to the real file system, so a rename inside it is not counted, and
    // replace call 1 is the one made by the restore.
    const std::vector<Case> cases = {
        {"write fails", [](FaultyFileSystem& f) { f.failCall(Step::writeAtomically, 1); }, std::nullopt},
        {"read-back fails", [](FaultyFileSystem& f) { f.failCall(Step::readText, 2); }, std::nullopt},
        {"read-back differs", [](FaultyFileSystem& f) { f.tamperRead(2); }, PatchError::Kind::verificationFailed},
        {"restore fails too",
         [](FaultyFileSystem& f) {
             f.tamperRead(2);
             f.failCall(Step::replace, 1);
         },
         PatchError::Kind::restoreFailed},
    };
    for (const Case& c : cases) {
        testing::TempDir dir;
        const Path file = dir.write("UserSettings.json", kUserSettings);
        localFileSystem().setPermissions(file, 0640);
        // New for every case, because call counts start at zero with the object and "the second
        // read" must mean the second of this apply.
        FaultyFileSystem files;
        c.inject(files);
        // Stays empty when the file system's own error arrives. An apply that throws nothing would
        // leave it empty too, which is why ADD_FAILURE follows the call.
        std::optional<PatchError::Kind> thrown;
        try {
            MultiEngineSettingsPatcher::apply(ConfigFormat::jsonConfig, kUltraProfile, file, "Cyberpunk 2077", 16,
                                              false, files);
            ADD_FAILURE() << c.name;
        } catch (const PatchError& error) {
            thrown = error.kind();
        } catch (const std::filesystem::filesystem_error&) {}
        EXPECT_EQ(thrown, c.kind) << c.name;
        const auto names = testing::sortedNames(dir.path());
        ASSERT_EQ(names.size(), 2u) << c.name;  // the file and its backup, nothing else
        // The file's name is a prefix of its backup's name and so sorts first, which makes
        // names[1] the backup.
        EXPECT_EQ(testing::readFile(dir.path() / names[1]), kUserSettings) << c.name;
        // After a failed restore the file's content is not checked, only the backup's. An empty
        // kind also compares unequal to restoreFailed, so the other three cases all run these
        // checks.
        if (c.kind != PatchError::Kind::restoreFailed) {
            EXPECT_EQ(testing::readFile(file), kUserSettings) << c.name;
            EXPECT_EQ(*localFileSystem().permissions(file), 0640u) << c.name;
        }
    }
}

}  // namespace
}  // namespace tolvane::patchers
