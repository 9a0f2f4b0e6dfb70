/*
 * Checks the text edits on the [EnvironmentVariables] section and the readers that get values back
 * from it. Patching takes a whole file as text plus a list of key and value pairs and returns the
 * new text; a SectionRules value picks between the library's and the application's reading of odd
 * input. Tables of cases run under both sets where they agree and side by side where they differ.
 * The later tests cover the HUD pairs that feed the patcher and the state read back from a
 * section.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/patchers/BottleState.h"
#include "core/patchers/EnvironmentSection.h"
#include "core/patchers/HUDVariables.h"

namespace tolvane::patchers {
namespace {

const SettingPairs kHUDOn = {{"MTL_HUD_ENABLED", "1"}, {"MTL_HUD_LOG_ENABLED", "1"}};

// Rules both editors share, checked against each.
TEST(EnvironmentSection, SharedEditingRules) {
    struct Case {
        std::string name;
        // A missing section is added at the end of a non-empty text after a blank line, without a
        // final line break, whether or not the text had one. In an existing section a new key goes
        // after the last line that is not blank, so blank lines before the next header stay there.
        std::string text;
        // A key listed twice keeps its first place but takes its last value: K=1, L=2, K=3 writes
        // K=3, then L=2. A key repeated in the file keeps its first line and loses the later one,
        // even an indented one.
        SettingPairs pairs;
        // Compared byte for byte, line ends included: in the CRLF case even the line that ended in
        // a bare line feed comes out with CRLF, and the leading byte order mark stays.
        std::string expected;
    };
    // Only quoted keys under the exactly spelled header are edited, so MTL_HUD_ENABLED=0, other
    // letter cases and other sections stay. A line pairing \(key) with \(value) is removed from
    // the section; elsewhere it goes only if the file has no section yet. An empty list still
    // creates the header.
    const std::vector<Case> cases = {
        {"empty file", "", kHUDOn,
         "[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"1\"\n\"MTL_HUD_LOG_ENABLED\" = \"1\""},
        {"no section, final line break", "[Bottle]\nName = \"Steam\"\n", kHUDOn,
         "[Bottle]\nName = \"Steam\"\n\n[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"1\"\n\"MTL_HUD_LOG_ENABLED\" = "
         "\"1\""},
        {"no section, no final line break", "[Bottle]\nName = \"Steam\"", kHUDOn,
         "[Bottle]\nName = \"Steam\"\n\n[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"1\"\n\"MTL_HUD_LOG_ENABLED\" = "
         "\"1\""},
        {"section ends the file", "[EnvironmentVariables]\n\"A\" = \"x\"\n", kHUDOn,
         "[EnvironmentVariables]\n\"A\" = \"x\"\n\"MTL_HUD_ENABLED\" = \"1\"\n\"MTL_HUD_LOG_ENABLED\" = \"1\"\n"},
        {"repeated key",
         "[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"0\"\n\"B\" = \"y\"\n  \"MTL_HUD_ENABLED\" = \"0\"",
         {{"MTL_HUD_ENABLED", "1"}},
         "[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"1\"\n\"B\" = \"y\""},
        {"same key twice in the list",
         "[EnvironmentVariables]\n",
         {{"K", "1"}, {"L", "2"}, {"K", "3"}},
         "[EnvironmentVariables]\n\"K\" = \"3\"\n\"L\" = \"2\"\n"},
        {"unquoted line kept",
         "[EnvironmentVariables]\nMTL_HUD_ENABLED=0\n\n\n[Other]\n\"MTL_HUD_ENABLED\" = \"0\"",
         {{"MTL_HUD_ENABLED", "1"}},
         "[EnvironmentVariables]\nMTL_HUD_ENABLED=0\n\"MTL_HUD_ENABLED\" = \"1\"\n\n\n[Other]\n\"MTL_HUD_ENABLED\" = "
         "\"0\""},
        {"lower-case header is another section",
         "[environmentvariables]\n\"K\" = \"0\"",
         {{"K", "1"}},
         "[environmentvariables]\n\"K\" = \"0\"\n\n[EnvironmentVariables]\n\"K\" = \"1\""},
        {"keys compare with case",
         "[EnvironmentVariables]\n\"mtl_hud_enabled\" = \"0\"",
         {{"MTL_HUD_ENABLED", "1"}},
         "[EnvironmentVariables]\n\"mtl_hud_enabled\" = \"0\"\n\"MTL_HUD_ENABLED\" = \"1\""},
        {"mark and CRLF",
         "\xEF\xBB\xBF[EnvironmentVariables]\r\n\"K\" = \"0\"\n\r\n",
         {{"K", "1"}, {"N", "2"}},
         "\xEF\xBB\xBF[EnvironmentVariables]\r\n\"K\" = \"1\"\r\n\"N\" = \"2\"\r\n\r\n"},
        {"placeholder line in the section",
         "[EnvironmentVariables]\n\"\\(key)\" = \"\\(value)\"\n\"K\" = \"0\"",
         {{"K", "1"}},
         "[EnvironmentVariables]\n\"K\" = \"1\""},
        {"placeholder line without a section",
         "[A]\n\"\\(key)\" = \"\\(value)\"\n[B]",
         {{"K", "1"}},
         "[A]\n[B]\n\n[EnvironmentVariables]\n\"K\" = \"1\""},
        {"placeholder outside the section stays",
         "[A]\n\"\\(key)\" = \"\\(value)\"\n[EnvironmentVariables]",
         {{"K", "1"}},
         "[A]\n\"\\(key)\" = \"\\(value)\"\n[EnvironmentVariables]\n\"K\" = \"1\""},
        {"empty update list", "", {}, "[EnvironmentVariables]"},
    };
    for (const SectionRules rules : {kLibrarySectionRules, kApplicationSectionRules}) {
        for (const Case& c : cases)
            EXPECT_EQ(patch_environment_variables(c.text, c.pairs, rules), c.expected) << c.name;
    }
}

// Where the core library's editor and the application's differ.
TEST(EnvironmentSection, LibraryAndApplicationRulesSideBySide) {
    struct Case {
        std::string name;
        std::string text;
        std::string library;
        std::string application;
    };
    // The library drops a surplus mark, accepts a header followed by a lone carriage return, and
    // removes a section line that merely contains \(value). The application misses the header in
    // the first and last case and therefore appends a second section, and it keeps the comment
    // line that mentions the placeholder. Both remove a line whose key is the placeholder, even
    // with a real value.
    const std::vector<Case> cases = {
        {"two leading marks", "\xEF\xBB\xBF\xEF\xBB\xBF[EnvironmentVariables]",
         "\xEF\xBB\xBF[EnvironmentVariables]\n\"K\" = \"1\"",
         "\xEF\xBB\xBF\xEF\xBB\xBF[EnvironmentVariables]\n\n[EnvironmentVariables]\n\"K\" = \"1\""},
        {"placeholder inside a longer line", "[EnvironmentVariables]\n# set \\(value) here\n\"K\" = \"0\"",
         "[EnvironmentVariables]\n\"K\" = \"1\"", "[EnvironmentVariables]\n# set \\(value) here\n\"K\" = \"1\""},
        {"placeholder key with a value", "[EnvironmentVariables]\n\"\\(key)\" = \"3\"",
         "[EnvironmentVariables]\n\"K\" = \"1\"", "[EnvironmentVariables]\n\"K\" = \"1\""},
        {"carriage return after the header", "[EnvironmentVariables]\r", "[EnvironmentVariables]\r\n\"K\" = \"1\"",
         "[EnvironmentVariables]\r\n\n[EnvironmentVariables]\n\"K\" = \"1\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(patch_environment_variables(c.text, {{"K", "1"}}, kLibrarySectionRules), c.library) << c.name;
        EXPECT_EQ(patch_environment_variables(c.text, {{"K", "1"}}, kApplicationSectionRules), c.application) << c.name;
    }
}

TEST(EnvironmentSection, ValueReading) {
    struct Case {
        std::string name;
        std::string text;
        std::optional<std::string> value;
    };
    // Once a section exists, only lines inside one count, and a second section with the same
    // header counts too. Without one, the lines above the first bracketed line are read. The value
    // runs between the outer quotes, so "a"b" gives a"b, and a value without quotes is skipped in
    // favour of a later quoted one.
    const std::vector<Case> cases = {
        {"no section: above the first bracketed line", "\"MTL_HUD_SCALE\" = \"0.5\"\n[Other]", "0.5"},
        {"no section: below a bracketed line", "[Other]\n\"MTL_HUD_SCALE\" = \"0.5\"", std::nullopt},
        {"section present: above it", "\"MTL_HUD_SCALE\" = \"0.5\"\n[EnvironmentVariables]", std::nullopt},
        {"unquoted value passed over", "[EnvironmentVariables]\n\"MTL_HUD_SCALE\" = 0.4\n\"MTL_HUD_SCALE\" = \"0.6\"",
         "0.6"},
        {"second section counts", "[EnvironmentVariables]\n[X]\n[EnvironmentVariables]\n\"MTL_HUD_SCALE\"=\"1\"", "1"},
        {"inner quotes are part of the value", "[EnvironmentVariables]\n\"MTL_HUD_SCALE\" = \"a\"b\"", "a\"b"},
        {"lower-case header is outside", "[environmentvariables]\n\"MTL_HUD_SCALE\" = \"1\"\n[EnvironmentVariables]",
         std::nullopt},
    };
    for (const SectionRules rules : {kLibrarySectionRules, kApplicationSectionRules}) {
        for (const Case& c : cases) EXPECT_EQ(value_of(c.text, "MTL_HUD_SCALE", rules), c.value) << c.name;
    }
}

TEST(HUDVariables, LayoutsSideBySide) {
    // Flattens the pairs into one string so that a failure shows keys, values and order together.
    const auto keysAndValues = [](const SettingPairs& pairs) {
        std::string out;
        for (const auto& [key, value] : pairs) out += key + "=" + value + ";";
        return out;
    };
    struct Case {
        bool visible;
        bool compact;
        bool logging;
        std::string library;
        std::string application;
    };
    // Also part of the application's full layout in the last row, not just of the compact row.
    const std::string compact = "MTL_HUD_POSITION_X=0.98;MTL_HUD_POSITION_Y=0.03;MTL_HUD_ALIGNMENT=top_right;";
    const std::string compactTail =
        "MTL_HUD_HIDE_INTERNAL_METRICS=1;MTL_HUD_HIDE_GPTK_METRICS=1;MTL_HUD_MIN_WIDTH_REQUIRED=1;MTL_HUD_MIN_WIDTH="
        "220;";
    // Hidden and not compact writes just the two switches, leaving the other lines of a file
    // alone. A visible overlay turns logging on even when logging is false. For the visible full
    // layout the application writes a position and a scale of 0.35, while the library writes
    // neither.
    const std::vector<Case> cases = {
        {false, false, true, "MTL_HUD_ENABLED=0;MTL_HUD_LOG_ENABLED=1;", "MTL_HUD_ENABLED=0;MTL_HUD_LOG_ENABLED=1;"},
        {false, false, false, "MTL_HUD_ENABLED=0;MTL_HUD_LOG_ENABLED=0;", "MTL_HUD_ENABLED=0;MTL_HUD_LOG_ENABLED=0;"},
        {false, true, false, "MTL_HUD_ENABLED=0;MTL_HUD_LOG_ENABLED=0;" + compact + "MTL_HUD_SCALE=0.6;" + compactTail,
         "MTL_HUD_ENABLED=0;MTL_HUD_LOG_ENABLED=0;" + compact + "MTL_HUD_SCALE=0.28;" + compactTail},
        {true, false, false,
         "MTL_HUD_ENABLED=1;MTL_HUD_LOG_ENABLED=1;MTL_HUD_HIDE_INTERNAL_METRICS=0;MTL_HUD_HIDE_GPTK_METRICS=0;",
         "MTL_HUD_ENABLED=1;MTL_HUD_LOG_ENABLED=1;" + compact +
             "MTL_HUD_SCALE=0.35;MTL_HUD_HIDE_INTERNAL_METRICS=0;MTL_HUD_HIDE_GPTK_METRICS=0;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keysAndValues(hud_variables(c.visible, c.compact, c.logging, HUDLayout::Library)), c.library);
        EXPECT_EQ(keysAndValues(hud_variables(c.visible, c.compact, c.logging, HUDLayout::Application)), c.application);
    }
}

TEST(BottleState, ReadsHUDAndGraphicsState) {
    const std::string text = patch_hud("", true, true, true);
    const HUDState compact = read_hud_state(text, kLibrarySectionRules);
    EXPECT_EQ(compact, (HUDState{true, true, true, "0.6", "top_right"}));
    EXPECT_EQ(compact.to_json().to_json_string(),
              R"({"overlayEnabled":true,"loggingEnabled":true,"compact":true,"scale":"0.6","alignment":"top_right"})");

    // The word "true" does not switch the overlay on, and MTL_HUD_HIDE_GPTK_METRICS alone does not
    // mean compact, so the state stays at its defaults.
    const HUDState word =
        read_hud_state("[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"true\"\n\"MTL_HUD_HIDE_GPTK_METRICS\" = \"1\"",
                       kApplicationSectionRules);
    EXPECT_EQ(word, HUDState{});
    // Absent scale and alignment are written as null, not left out.
    EXPECT_EQ(word.to_json().to_json_string(),
              R"({"overlayEnabled":false,"loggingEnabled":false,"compact":false,"scale":null,"alignment":null})");
    EXPECT_NE(word, (HUDState{false, false, false, "0.35", std::nullopt}));

    // A section that holds only unrelated keys reads the same as a default state.
    EXPECT_EQ(readGraphicsState("[EnvironmentVariables]\n\"OTHER\" = \"1\"", kApplicationSectionRules),
              GraphicsState{});
}

}  // namespace
}  // namespace tolvane::patchers
