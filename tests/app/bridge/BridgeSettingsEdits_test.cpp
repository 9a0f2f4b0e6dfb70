/*
 * Checks the edits that write a game profile into a settings file: three INI editors, run through
 * one table, and one XML editor. A test builds a profile, hands it with a small file to the edit
 * and searches the text that comes back. Damage is treated by where it sits: a file with a NUL or
 * broken UTF-8 is refused with no result, while an unreadable value in the profile is replaced by
 * a default. An edit's result must therefore be tested before it is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge/TolvaneNativeBridge.h"

namespace tolvane::app {
namespace {

using namespace std::string_literals;
using Bridge = TolvaneNativeBridge;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Just the three texts vary; the numbers are the same for every profile, so two results differ
// because of a text.
model::GameProfile profile(std::string resolution, std::string upscaleMode, std::string qualityTier) {
    model::GameProfile p;
    p.virtualCPUs = 8;
    p.guestMemoryMiB = 8192;
    p.refreshRateHz = 120;
    p.resolution = std::move(resolution);
    p.upscaleMode = std::move(upscaleMode);
    p.qualityTier = std::move(qualityTier);
    return p;
}

// The search goes on one byte behind the start of each hit, so overlapping hits count: "aa" is
// found twice in "aaa".
std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

using IniEdit = std::function<std::optional<Bridge::PatchOutput>(std::string_view, const model::GameProfile&)>;

struct IniEditor {
    const char* name;
    std::string section;
    std::string widthLine;  // the line the profile's width is written to, without the number
    IniEdit edit;
};

// The table is a static local, built on the first call, so the returned reference stays valid. The
// lambda supplies the 16 that the Unreal edit takes as an extra argument, which gives all three
// edits one signature.
const std::vector<IniEditor>& iniEditors() {
    static const std::vector<IniEditor> editors = {
        {"Unreal", "[/Script/Engine.GameUserSettings]", "ResolutionSizeX=",
         [](std::string_view text, const model::GameProfile& p) { return Bridge::patchUnrealINI(text, p, 16); }},
        {"Creation", "[Display]", "iSize W=", &Bridge::patchCreationINI},
        {"REEngine", "[Render]", "Resolution=", &Bridge::patchREEngineINI},
    };
    return editors;
}

TEST(BridgeSettingsEdits, IniEditsRefuseTextsTheyCouldOnlyEditInPart) {
    const model::GameProfile tuned = profile("1920x1080", "FSR 2 Balanced", "Medium");
    for (const IniEditor& editor : iniEditors()) {
        const std::string file = editor.section + "\nKeep=1\n";
        struct Case {
            std::string text;
            bool answers;
        };
        // An empty file can be edited, as nothing in it can be lost: the width line must appear
        // there too. The two refused files start with the same good section, so one bad byte near
        // the end is enough.
        const std::vector<Case> cases = {
            {file, true},
            {"", true},
            {file + "Name=caf\xE9\n", false},
            {file + "\0Tail=1\n"s, false},
        };
        for (const Case& c : cases) {
            const auto output = editor.edit(c.text, tuned);
            ASSERT_EQ(output.has_value(), c.answers) << editor.name << " " << ::testing::PrintToString(c.text);
            if (!output) continue;
            EXPECT_TRUE(contains(output->patchedText, editor.widthLine + "1920")) << editor.name;
            EXPECT_FALSE(output->changedKeys.empty()) << editor.name;
        }
    }
}

TEST(BridgeSettingsEdits, IniEditsAreTheCoreLibrarysAndTakeItsDefaults) {
    for (const IniEditor& editor : iniEditors()) {
        // The core library's editor takes every leading byte-order mark off and writes one back, so a file
        // with two marks keeps its one section; the application's editor would read "\uFEFF[Display]" as a
        // line that opens nothing and append a second section.
        const std::string twoMarks = std::string(kBom) + std::string(kBom) + editor.section + "\nKeep=1\n";
        const auto output = editor.edit(twoMarks, profile("1920x1080", "FSR 2 Quality", "High"));
        ASSERT_TRUE(output) << editor.name;
        EXPECT_TRUE(output->patchedText.starts_with(std::string(kBom) + editor.section)) << editor.name;
        EXPECT_EQ(occurrences(output->patchedText, kBom), 1u) << editor.name;
        EXPECT_EQ(occurrences(output->patchedText, editor.section), 1u) << editor.name;
        EXPECT_TRUE(contains(output->patchedText, "Keep=1")) << editor.name;

        // A resolution the core cannot read takes the INI edits' default size.
        const auto defaulted = editor.edit(editor.section + "\n", profile("19\xFF"
                                                                          "20x1080",
                                                                          "FSR 2 Quality", "High"));
        ASSERT_TRUE(defaulted) << editor.name;
        // 2560 is the INI edits' own fallback width; the XML edit below falls back to 1920.
        EXPECT_TRUE(contains(defaulted->patchedText, editor.widthLine + "2560")) << editor.name;
    }

    // The Unreal edit reads the upscale mode and the quality tier too: unreadable ones are "FSR 2 Quality"
    // and "High".
    const std::string unreal = "[/Script/Engine.GameUserSettings]\n";
    const auto stated = Bridge::patchUnrealINI(unreal, profile("2560x1440", "FSR 2 Quality", "High"), 16);
    const auto unreadable = Bridge::patchUnrealINI(unreal, profile("2560x1440", "FSR\xFF", "Hi\xC0gh"), 16);
    const auto other = Bridge::patchUnrealINI(unreal, profile("2560x1440", "FSR 2 Performance", "Low"), 16);
    ASSERT_TRUE(stated && unreadable && other);
    EXPECT_EQ(*unreadable, *stated);
    // Without this, an edit that ignored both texts would pass the comparison above.
    EXPECT_NE(*other, *stated);
}

TEST(BridgeSettingsEdits, XmlEditIsTheCoreLibrarysWithItsFullScreenRule) {
    const std::string xml =
        "<root>\n"
        "  <screenWidth value=\"800\" />\n"
        "  <screenHeight value=\"600\" />\n"
        "  <fsr2Index value=\"0\" />\n"
        "  <screenWidth value=\"640\" />\n"
        "</root>\n";
    struct Case {
        const char* name;
        std::string resolution;
        std::optional<Bridge::ScreenDimensions> fullScreen;
        std::string width;
        std::optional<std::string> note;
    };
    // A full-screen size counts when both sides are positive: 1512x982 then replaces the profile's
    // 2560, and the note names FSR Balanced although the profile asks for Quality. With 0 or -1 on
    // one side the profile's size is written and no note is given. The broken resolution is split
    // into two literals because "\xFF60" would be read as one hex escape.
    const std::vector<Case> cases = {
        {"Windowed", "2560x1440", std::nullopt, "2560", std::nullopt},
        {"FullScreen", "2560x1440", Bridge::ScreenDimensions{1512, 982}, "1512",
         "full screen 1512x982 points, FSR Balanced"},
        {"ZeroWidthIsNoSize", "2560x1440", Bridge::ScreenDimensions{0, 982}, "2560", std::nullopt},
        {"NegativeHeightIsNoSize", "2560x1440", Bridge::ScreenDimensions{1512, -1}, "2560", std::nullopt},
        {"UnreadableResolution",
         "25\xFF"
         "60x1440",
         std::nullopt, "1920", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto result = Bridge::patchRDR2XML(xml, profile(c.resolution, "FSR 2 Quality", "High"), c.fullScreen);
        ASSERT_TRUE(result) << c.name;
        EXPECT_TRUE(contains(result->patchedXML, "<screenWidth value=\"" + c.width + "\" />")) << c.name;
        // The core library's edit rewrites the first occurrence of an element only.
        EXPECT_TRUE(contains(result->patchedXML, "<screenWidth value=\"640\" />")) << c.name;
        EXPECT_EQ(result->screenNote, c.note) << c.name;
        // The sample has just three kinds of setting, so the edit has keys it finds no element for
        // and must report them.
        EXPECT_FALSE(result->missingKeys.empty()) << c.name;
    }

    const model::GameProfile tuned = profile("2560x1440", "FSR 2 Quality", "High");
    // The bad byte sits in an XML comment behind every element, and the file is still refused.
    EXPECT_FALSE(Bridge::patchRDR2XML(xml + "<!-- caf\xE9 -->", tuned, std::nullopt));
    EXPECT_FALSE(Bridge::patchRDR2XML("<root>\0<screenWidth value=\"1\" /></root>"s, tuned, std::nullopt));
}

}  // namespace
}  // namespace tolvane::app
