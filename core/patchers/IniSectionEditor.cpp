/*
 * Edits one section of an INI text line by line and reports the keys it wrote. The text is split
 * into lines, the section's body is rebuilt with the wanted settings and put back in place, and
 * the lines are joined again. When no header matches, the section is appended at the end instead.
 * The trim and byte order mark rules come from the caller, so the same code serves both rule sets.
 */
#include "core/patchers/IniSectionEditor.h"

#include <map>
#include <set>

namespace tolvane::patchers {
namespace {

std::string settingLine(const std::pair<std::string, std::string>& pair) { return pair.first + "=" + pair.second; }

// Index just past the last non-blank line, or 0 when every line is blank.
std::size_t afterLastNonBlank(const std::vector<std::string>& lines, TrimRule trim) {
    // Counting down with i one past the line looked at keeps the unsigned index from wrapping
    // below zero.
    for (std::size_t i = lines.size(); i > 0; --i) {
        if (!isBlank(lines[i - 1], trim)) return i;
    }
    return 0;
}

}  // namespace

json::JsonValue MultiEnginePatchOutput::to_json() const {
    json::JsonValue keys = json::JsonValue::array();
    for (const std::string& key : changedKeys) keys.push(key);
    json::JsonValue document = json::JsonValue::object();
    document.add("patchedText", patchedText);
    document.add("changedKeys", std::move(keys));
    return document;
}

MultiEnginePatchOutput patch_ini_section(std::string_view text, std::string_view sectionHeader,
                                         const SettingPairs& pairs, IniRules rules) {
    EditableLines file = EditableLines::split(text, rules.bom);
    std::vector<std::string>& lines = file.lines;
    std::map<std::string, const std::pair<std::string, std::string>*> byLowerKey;
    // The map points into `pairs`, which must stay unchanged during the edit. For a key listed
    // twice, emplace keeps the first entry.
    for (const auto& pair : pairs) byLowerKey.emplace(text::asciiLowercased(pair.first), &pair);

    MultiEnginePatchOutput output;
    std::size_t header = 0;
    // Without a match, header stops at lines.size(), which selects the append branch below.
    while (header < lines.size() && !equalsIgnoringAsciiCase(trimmed(lines[header], rules.trim), sectionHeader)) {
        ++header;
    }

    if (header < lines.size()) {
        std::size_t bodyEnd = header + 1;
        while (bodyEnd < lines.size() && !isBracketedLine(lines[bodyEnd], rules.trim)) ++bodyEnd;

        std::vector<std::string> body;
        std::set<std::string> seen;
        for (std::size_t i = header + 1; i < bodyEnd; ++i) {
            const std::string_view line = trimmed(lines[i], rules.trim);
            const std::size_t equals = line.find('=');
            if (equals != std::string_view::npos) {
                // A commented line such as "; Width=5" gives the key "; width", matches nothing
                // and is kept as it stands.
                const std::string key = text::asciiLowercased(trimmed(line.substr(0, equals), rules.trim));
                if (const auto found = byLowerKey.find(key); found != byLowerKey.end()) {
                    // Just the first line of a key is rewritten; the continue below drops later
                    // repeats, so one value is left.
                    if (seen.insert(key).second) {
                        body.push_back(settingLine(*found->second));
                        output.changedKeys.push_back(found->second->first);
                    }
                    continue;
                }
            }
            body.push_back(std::move(lines[i]));
        }

        std::vector<std::string> added;
        for (const auto& pair : pairs) {
            if (seen.contains(text::asciiLowercased(pair.first))) continue;
            added.push_back(settingLine(pair));
            output.changedKeys.push_back(pair.first);
        }
        // New keys go before the trailing blank lines: for a body of "A=1", "", "" the index is 1,
        // which keeps the gap before the next header.
        const auto insertAt = body.begin() + static_cast<std::ptrdiff_t>(afterLastNonBlank(body, rules.trim));
        body.insert(insertAt, added.begin(), added.end());

        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header + 1),
                    lines.begin() + static_cast<std::ptrdiff_t>(bodyEnd));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(header + 1), body.begin(), body.end());
    } else {
        // A lone empty line is dropped so that the new header becomes the first line; otherwise
        // one blank line sets it off from earlier text.
        if (lines.size() == 1 && lines.front().empty()) {
            lines.clear();
        } else if (!lines.empty() && !isBlank(lines.back(), rules.trim)) {
            lines.emplace_back();
        }
        lines.emplace_back(sectionHeader);
        for (const auto& pair : pairs) {
            lines.push_back(settingLine(pair));
            output.changedKeys.push_back(pair.first);
        }
    }

    output.patchedText = file.join();
    return output;
}

}  // namespace tolvane::patchers
