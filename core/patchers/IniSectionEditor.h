#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json/JsonValue.h"
#include "core/patchers/TextLines.h"

namespace tolvane::patchers {

using SettingPairs = std::vector<std::pair<std::string, std::string>>;

// The outcome of one INI edit: the whole edited file and the keys written, as spelled in the edit's own list.
struct MultiEnginePatchOutput {
    std::string patchedText;
    std::vector<std::string> changedKeys;

    // {"patchedText": ..., "changedKeys": [...]}
    json::JsonValue to_json() const;

    friend bool operator==(const MultiEnginePatchOutput&, const MultiEnginePatchOutput&) = default;
};

// Where the core library's INI editor and the application's differ.
struct IniRules {
    BomRule bom;
    TrimRule trim;
};
inline constexpr IniRules kLibraryIniRules{BomRule::EveryLeadingMark, TrimRule::WhiteSpace};
inline constexpr IniRules kApplicationIniRules{BomRule::FirstMarkOnly, TrimRule::SpacesAndTabs};

// Sets `pairs` in the first section whose header matches `sectionHeader` (ASCII case ignored): a setting line
// of a listed key is rewritten as key=value in the list's spelling, repeats of it are dropped, keys not
// found are inserted after the section's last non-blank line, and a missing section is appended. Every other
// line stays as it was.
MultiEnginePatchOutput patch_ini_section(std::string_view text, std::string_view sectionHeader,
                                         const SettingPairs& pairs, IniRules rules = kLibraryIniRules);

}  // namespace tolvane::patchers
