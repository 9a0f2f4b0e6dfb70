#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/patchers/IniSectionEditor.h"
#include "core/patchers/TextLines.h"

// The "[EnvironmentVariables]" section of a CrossOver bottle's "cxbottle.conf": one variable a line, written
// "KEY" = "VALUE". Lines in any other form (unquoted keys, comments, blank lines, other sections) are never
// interpreted and never changed.
namespace tolvane::patchers {

inline constexpr std::string_view kEnvironmentSection = "[EnvironmentVariables]";

// Which lines count as leftovers of an unfilled template ("\(key)" placeholders), removed by the editor.
enum class TemplateRule {
    // Any line whose trimmed text contains "\(key)" or "\(value)" (the core library's editor).
    ContainsPlaceholder,
    // A line that is exactly "\(key)" = "\(value)", or a variable line whose key is "\(key)" (the
    // application's editor).
    PlaceholderLine,
};

struct SectionRules {
    BomRule bom;
    TrimRule trim;
    TemplateRule templates;
};
inline constexpr SectionRules kLibrarySectionRules{BomRule::EveryLeadingMark, TrimRule::WhiteSpace,
                                                   TemplateRule::ContainsPlaceholder};
inline constexpr SectionRules kApplicationSectionRules{BomRule::FirstMarkOnly, TrimRule::SpacesAndTabs,
                                                       TemplateRule::PlaceholderLine};

// The key of a trimmed variable line: the line begins with a double quote and the text before its first "="
// is a quoted key. Absent for any other line.
std::optional<std::string> parsed_key(std::string_view trimmedLine, TrimRule trim);

// Sets every variable of `updates` (the last value of a repeated key wins; each key is written once, in the
// order of its first pair) in the first section, keeping every other line.
std::string patch_environment_variables(std::string_view text, const SettingPairs& updates, SectionRules rules);

// The quoted value of `key` inside any "[EnvironmentVariables]" section (or above the first bracketed line
// of a text without such a section); absent when there is none.
std::optional<std::string> value_of(std::string_view text, std::string_view key, SectionRules rules);

}  // namespace tolvane::patchers
