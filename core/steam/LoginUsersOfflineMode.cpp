/*
 * Edits the accounts text as a list of lines so that untouched lines come out exactly as they went
 * in. The account to change is chosen by activeAccount; one pass over the lines then rewrites the
 * two keys where they exist and remembers the closing brace of that account's block. Keys not met
 * are inserted before that brace, and the lines are joined again with the separator they were
 * split at.
 */
#include "core/steam/LoginUsersOfflineMode.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/steam/SteamAccount.h"
#include "core/steam/TextVdf.h"
#include "core/text/Utf8.h"

namespace tolvane::steam {
namespace {

// Keeps empty pieces, including the one after a final separator: "a\n" gives "a" and "". Joining
// the pieces with the same separator therefore restores the text.
std::vector<std::string> splitExactly(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) break;
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string_view leadingIndentation(std::string_view line) {
    const std::size_t end = line.find_first_not_of(" \t");
    return line.substr(0, end == std::string_view::npos ? line.size() : end);
}

std::string keyLine(std::string_view indentation, std::string_view key, std::string_view value) {
    std::string line(indentation);
    line.append("\"").append(key).append("\"\t\t\"").append(value).append("\"");
    return line;
}

}  // namespace

std::string patchingOfflineMode(std::string_view vdfText, bool offline) {
    std::string_view body = vdfText;
    const bool hadByteOrderMark = body.starts_with(tolvane::text::kUtf8ByteOrderMark);
    if (hadByteOrderMark) body.remove_prefix(tolvane::text::kUtf8ByteOrderMark.size());

    // One separator serves the whole text. If a "\r\n" occurs anywhere, a lone "\n" stays inside
    // its piece and is written back unchanged.
    const std::string_view separator = body.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::vector<std::string> lines = splitExactly(body, separator);

    const std::optional<SteamAccount> target = activeAccount(vdfText);
    const std::string_view value = offline ? "1" : "0";

    int depth = 0;
    bool inTarget = false;
    std::optional<std::size_t> insertionPoint;
    bool wantsSeen = false;
    bool skipSeen = false;
    std::string indentation = "\t\t";

    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The trimmed view is only for recognising the line; lines[i] keeps its own spacing.
        const std::string_view trimmed = trimVdfSpace(lines[i], LineBreaks::EveryLineEnd);
        if (isOpenBrace(trimmed)) {
            ++depth;
            continue;
        }
        if (isCloseBrace(trimmed)) {
            // Tested before the depth is lowered, so 2 means that the account block itself is
            // closing, not a block nested in it.
            if (inTarget && depth == 2) {
                insertionPoint = i;
                inTarget = false;
            }
            depth = std::max(0, depth - 1);
            continue;
        }
        const std::vector<std::string> tokens = quotedTokens(trimmed);
        if (depth == 1 && tokens.size() == 1 && isSteamAccountID(tokens[0])) {
            if (!target || tokens[0] == target->steamID64) inTarget = true;
            continue;
        }
        if (!inTarget || depth != 2 || tokens.size() < 2) continue;
        const std::string_view leading = leadingIndentation(lines[i]);
        // Added lines take the indentation of the last indented key line in the block; two tabs
        // serve when there is none.
        if (!leading.empty()) indentation = leading;
        const std::string key = text::asciiLowercased(tokens[0]);
        if (key == "wantsofflinemode") {
            lines[i] = keyLine(indentation, "WantsOfflineMode", value);
            wantsSeen = true;
        } else if (key == "skipofflinemodewarning") {
            // Set to "1" in both directions; only WantsOfflineMode follows `offline`.
            lines[i] = keyLine(indentation, "SkipOfflineModeWarning", "1");
            skipSeen = true;
        }
    }

    // Without a closing brace for the block there is no place to insert, and no line is added.
    if (insertionPoint) {
        std::vector<std::string> added;
        if (!wantsSeen) added.push_back(keyLine(indentation, "WantsOfflineMode", value));
        if (!skipSeen) added.push_back(keyLine(indentation, "SkipOfflineModeWarning", "1"));
        // Done after the loop, since inserting earlier would shift the indices it walks.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*insertionPoint), added.begin(), added.end());
    }

    std::string out;
    if (hadByteOrderMark) out.append(tolvane::text::kUtf8ByteOrderMark);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out.append(separator);
        out.append(lines[i]);
    }
    return out;
}

}  // namespace tolvane::steam
