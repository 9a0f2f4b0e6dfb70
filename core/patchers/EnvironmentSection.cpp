/*
 * Sets and reads quoted variables in a bottle's environment section. The editor and the reader
 * both split the text into EditableLines and recognise a variable through parsed_key, under the
 * same kind of SectionRules. The editor builds a new body for the first such section, swaps it in
 * and joins the lines again, or appends a section when there is none. The reader goes through the
 * lines and returns the first quoted value it finds for the key.
 */
#include "core/patchers/EnvironmentSection.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace tolvane::patchers {
namespace {

constexpr std::string_view kKeyPlaceholder = "\\(key)";
constexpr std::string_view kValuePlaceholder = "\\(value)";

// The comparison is exact, so a header in another letter case is just another bracketed line.
bool isSectionHeader(std::string_view line, TrimRule trim) { return trimmed(line, trim) == kEnvironmentSection; }

std::string writtenLine(std::string_view key, std::string_view value) {
    return "\"" + std::string(key) + "\" = \"" + std::string(value) + "\"";
}

bool isTemplateLine(std::string_view line, const SectionRules& rules) {
    const std::string_view text = trimmed(line, rules.trim);
    if (rules.templates == TemplateRule::ContainsPlaceholder) {
        return text.find(kKeyPlaceholder) != std::string_view::npos ||
               text.find(kValuePlaceholder) != std::string_view::npos;
    }
    // parsed_key also catches a placeholder key with another value or spacing, such as
    // "\(key)"="1".
    return text == writtenLine(kKeyPlaceholder, kValuePlaceholder) || parsed_key(text, rules.trim) == kKeyPlaceholder;
}

std::optional<std::string> quotedValue(std::string_view trimmedLine, TrimRule trim) {
    // Only the first "=" splits the line, so a value may hold more of them:
    // "d3d11.preferredMaxFrameRate=60;" comes back whole.
    const std::size_t equals = trimmedLine.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view value = trimmed(trimmedLine.substr(equals + 1), trim);
    // The size test keeps a lone quote from serving as both the opening and the closing one.
    if (value.size() < 2 || !value.starts_with('"') || !value.ends_with('"')) return std::nullopt;
    return std::string(value.substr(1, value.size() - 2));
}

}  // namespace

std::optional<std::string> parsed_key(std::string_view trimmedLine, TrimRule trim) {
    const std::size_t equals = trimmedLine.find('=');
    if (!trimmedLine.starts_with('"') || equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = trimmed(trimmedLine.substr(0, equals), trim);
    if (key.size() < 2 || !key.starts_with('"') || !key.ends_with('"')) return std::nullopt;
    return std::string(key.substr(1, key.size() - 2));
}

std::string patch_environment_variables(std::string_view text, const SettingPairs& updates, SectionRules rules) {
    EditableLines file = EditableLines::split(text, rules.bom);
    std::vector<std::string>& lines = file.lines;

    std::vector<std::string> writeOrder;
    std::map<std::string, std::string> wanted;
    for (const auto& [key, value] : updates) {
        // For A=1, B=2, A=3 the order is A, B and the value of A is 3.
        if (!wanted.contains(key)) writeOrder.push_back(key);
        wanted[key] = value;
    }

    const auto header = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& line) { return isSectionHeader(line, rules.trim); });
    if (header != lines.end()) {
        const auto bodyBegin = header + 1;
        // The body ends at the next bracketed line or the end of the text, so a later section of
        // the same name is not edited.
        const auto bodyEnd = std::find_if(bodyBegin, lines.end(),
                                          [&](const std::string& line) { return isBracketedLine(line, rules.trim); });
        std::vector<std::string> body;
        std::set<std::string> met;
        for (auto line = bodyBegin; line != bodyEnd; ++line) {
            if (isTemplateLine(*line, rules)) continue;
            const auto key = parsed_key(trimmed(*line, rules.trim), rules.trim);
            if (key && wanted.contains(*key)) {
                // The first line of an updated key is rewritten where it stands; later ones are
                // dropped, which leaves one line per updated key.
                if (met.insert(*key).second) body.push_back(writtenLine(*key, wanted[*key]));
                continue;
            }
            // The moved-from line is not read again, because the whole old body is erased below.
            body.push_back(std::move(*line));
        }
        // New variables go above the blank lines that end the section, which keeps the gap before
        // the next header. One variable followed by two blank lines gives insertAt 1.
        std::size_t insertAt = body.size();
        while (insertAt > 0 && isBlank(body[insertAt - 1], rules.trim)) --insertAt;
        std::vector<std::string> added;
        for (const std::string& key : writeOrder) {
            if (!met.contains(key)) added.push_back(writtenLine(key, wanted[key]));
        }
        body.insert(body.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(), added.end());

        // Erasing invalidates bodyBegin, so the position is kept as an offset.
        const auto bodyOffset = bodyBegin - lines.begin();
        lines.erase(bodyBegin, bodyEnd);
        lines.insert(lines.begin() + bodyOffset, body.begin(), body.end());
    } else {
        // With no section to bound the search, template lines are removed from the whole text.
        std::erase_if(lines, [&](const std::string& line) { return isTemplateLine(line, rules); });
        // A single empty line stands for an empty text and is dropped, so the header becomes the
        // first line. Otherwise a blank line separates the header from what precedes it, unless
        // one is there already.
        if (lines.size() == 1 && lines.front().empty()) {
            lines.clear();
        } else if (!lines.empty() && !isBlank(lines.back(), rules.trim)) {
            lines.emplace_back();
        }
        lines.emplace_back(kEnvironmentSection);
        for (const std::string& key : writeOrder) lines.push_back(writtenLine(key, wanted[key]));
    }
    return file.join();
}

std::optional<std::string> value_of(std::string_view text, std::string_view key, SectionRules rules) {
    const EditableLines file = EditableLines::split(text, rules.bom);
    // Starts as true only if no line is this section's header, which lets the lines above the
    // first bracketed line count. From then on each bracketed line decides anew.
    bool inside = std::none_of(file.lines.begin(), file.lines.end(),
                               [&](const std::string& line) { return isSectionHeader(line, rules.trim); });
    for (const std::string& line : file.lines) {
        if (isBracketedLine(line, rules.trim)) {
            inside = isSectionHeader(line, rules.trim);
            continue;
        }
        if (!inside) continue;
        const std::string_view content = trimmed(line, rules.trim);
        if (parsed_key(content, rules.trim) != key) continue;
        // A matching key without a quoted value does not end the search: after "A" = 1, a later
        // "A" = "2" still gives 2.
        if (auto value = quotedValue(content, rules.trim)) return value;
    }
    return std::nullopt;
}

}  // namespace tolvane::patchers
