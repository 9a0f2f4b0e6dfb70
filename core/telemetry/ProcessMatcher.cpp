/*
 * Decides whether a line of text runs a given program: line and name are trimmed and folded to
 * lower case, lines whose first word names a listed tool are turned down, and the name is then
 * searched for between acceptable edges. The tool check has to come before the search, because
 * "grep foo.exe" would pass the edge test. The functions share no state.
 */
#include "core/telemetry/ProcessMatcher.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/text/AsciiCase.h"
#include "core/text/Utf8.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::telemetry {
namespace {

// Compared with a lowercased program name, so the entries must be lower case.
constexpr std::array<std::string_view, 33> kToolPrograms = {
    "grep", "egrep",  "fgrep",   "rg",   "ag",  "pgrep", "pkill",      "ps",     "lsof", "vim", "nvim",
    "vi",   "nano",   "emacs",   "code", "cat", "less",  "more",       "head",   "tail", "sed", "awk",
    "perl", "python", "python3", "ruby", "git", "swift", "xcodebuild", "mdfind", "find", "man", "echo",
};

// Callers cast to unsigned char first: a signed char would hold 0x85 and 0xA0 as negative numbers,
// which equal neither constant.
bool isSpaceByte(unsigned char byte) {
    return byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r' || byte == ' ' ||
           byte == 0x85 || byte == 0xA0;
}

bool isQuote(unsigned char byte) { return byte == '"' || byte == '\''; }

bool goodEdgeBefore(unsigned char byte) { return isSpaceByte(byte) || isQuote(byte) || byte == '/' || byte == '\\'; }

// Path separators are left out here, so a folder does not count: "foo" is not matched in
// "/foo/bar".
bool goodEdgeAfter(unsigned char byte) { return isSpaceByte(byte) || isQuote(byte); }

// The last component of the first word of the line, read as a "/"-separated path.
std::string_view programName(std::string_view line) {
    std::size_t wordEnd = 0;
    while (wordEnd < line.size()) {
        const text::DecodedChar decoded = text::decodeUtf8At(line, wordEnd);
        if (decoded.valid && text::isUnicodeWhiteSpace(decoded.codepoint)) break;
        wordEnd += decoded.length;
    }
    const std::string_view word = line.substr(0, wordEnd);
    std::string_view rest = word;
    // Walks from the back: "/usr/bin/grep/." loses its "." and yields "grep", while a word of
    // slashes alone is returned whole.
    while (!rest.empty()) {
        while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
        const std::size_t slash = rest.rfind('/');
        const std::string_view component = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
        if (component == "..") return word;
        if (!component.empty() && component != ".") return component;
        rest = rest.substr(0, slash == std::string_view::npos ? 0 : slash);
    }
    return word;
}

}  // namespace

bool processMatches(std::string_view commandLine, std::string_view executableName) {
    const std::string needle = text::asciiLowercased(text::trimUnicodeWhiteSpace(executableName));
    // An empty needle is found at every position, and the search below, which steps by the
    // needle's size, would not advance.
    if (needle.empty()) return false;
    const std::string_view line = text::trimUnicodeWhiteSpace(commandLine);
    if (line.empty()) return false;
    const std::string program = text::asciiLowercased(programName(line));
    if (std::find(kToolPrograms.begin(), kToolPrograms.end(), program) != kToolPrograms.end()) return false;

    const std::string hay = text::asciiLowercased(line);
    // A rejected occurrence does not end the search: in "/games/foo.exe.bak foo.exe" the first
    // fails on the "." after it and the second matches.
    for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + needle.size())) {
        const std::size_t end = at + needle.size();
        const bool before = at == 0 || goodEdgeBefore(static_cast<unsigned char>(hay[at - 1]));
        const bool after = end == hay.size() || goodEdgeAfter(static_cast<unsigned char>(hay[end]));
        if (before && after) return true;
    }
    return false;
}

}  // namespace tolvane::telemetry
