/*
 * Finds words in user-visible texts that belong only to macOS, for tests of the Linux wording. A
 * text is first checked for reasons that excuse it as a whole; otherwise each listed word is
 * searched as a whole word, with case respected. The list form returns the offending texts with
 * their words appended, so an empty result means nothing was found.
 */
#include "tests/support/LinuxWordingCheck.h"

#include <array>
#include <regex>

namespace tolvane::testing {
namespace {

constexpr std::array<std::string_view, 11> kMacOnlyWords{"Whisky", "Rosetta",    "Dock",           "MoltenVK",
                                                         "Metal",  "D3DMetal",   "Apple",          "Finder",
                                                         "Keka",   "Unarchiver", "System Settings"};

// Only ASCII letters, digits and the underscore count, so a byte of a multi-byte UTF-8 character
// ends a word.
bool isWordByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '_';
}

bool holdsWord(std::string_view text, std::string_view word) {
    // A rejected hit doesn't end the search: in "Docker Dock" the hit at 0 fails because "e"
    // follows, and the one at 7 counts.
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        const bool openStart = at == 0 || !isWordByte(text[at - 1]);
        const bool openEnd = end == text.size() || !isWordByte(text[end]);
        if (openStart && openEnd) return true;
    }
    return false;
}

// A switch or variable named as the file or environment holds it: "D3DM_ENABLE_METALFX", "MTL_HUD_LOG_ENABLED",
// "tolvane.enableMetalFX".
bool namesASettingOrVariable(const std::string& text) {
    // An upper-case name needs an underscore to match: "MTL_HUD" does, "HUD" alone doesn't.
    static const std::regex setting(R"((^|[^A-Za-z0-9_.])([A-Z][A-Z0-9]*(_[A-Z0-9]+)+|tolvane\.[A-Za-z]+)\b)");
    return std::regex_search(text, setting);
}

bool mayNameMacOnlyWords(const std::string& text) {
    return text.find("CrossOver for macOS only") != std::string::npos || namesASettingOrVariable(text) ||
           text.find("trademark") != std::string::npos;
}

}  // namespace

// Words come back in list order, each once. "D3DMetal" doesn't also report "Metal", since a letter
// stands before it.
std::vector<std::string> macOnlyWordsIn(std::string_view text) {
    if (mayNameMacOnlyWords(std::string(text))) return {};
    std::vector<std::string> words;
    for (std::string_view word : kMacOnlyWords) {
        if (holdsWord(text, word)) words.emplace_back(word);
    }
    return words;
}

std::vector<std::string> textsWithMacOnlyWords(const std::vector<std::string>& texts) {
    std::vector<std::string> found;
    for (const std::string& text : texts) {
        const std::vector<std::string> words = macOnlyWordsIn(text);
        if (words.empty()) continue;
        std::string line = text + " [";
        for (std::size_t i = 0; i < words.size(); ++i) line += (i ? ", " : "") + words[i];
        found.push_back(line + "]");
    }
    return found;
}

}  // namespace tolvane::testing
