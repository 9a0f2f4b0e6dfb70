/*
 * Collects the steamapps folders of a library list, reading each line by itself. Braces are not
 * tracked, so a key counts at whatever nesting it appears. A line that qualifies has its value
 * translated into the bottle, is completed with "steamapps" when its last component is something
 * else, and is kept if not yet in the list.
 */
#include "core/steam/LibraryFolders.h"

#include <algorithm>
#include <optional>

#include "core/steam/WinePath.h"

namespace tolvane::steam {
namespace {

bool looksLikeLibraryPath(std::string_view value) {
    return value.find(":\\") != std::string_view::npos || value.find(":/") != std::string_view::npos ||
           value.starts_with('/');
}

std::string_view lastComponent(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<std::string> parseLibrarySteamappsDirs(std::string_view vdfText, std::string_view bottlePath,
                                                   LineBreaks breaks) {
    std::vector<std::string> folders;
    for (const std::string_view line : vdfLines(withoutByteOrderMark(vdfText), breaks)) {
        const std::vector<std::string> tokens = quotedTokens(line);
        if (tokens.size() < 2) continue;
        // A numeric key alone is not enough: in "570" "1234" the value does not look like a path,
        // so the line is skipped.
        const bool candidate = equalsIgnoringAsciiCase(tokens[0], "path") ||
                               (parseSignedDecimal(tokens[0]) && looksLikeLibraryPath(tokens[1]));
        if (!candidate) continue;
        const std::optional<std::string> translated = translateWinePath(tokens[1], bottlePath);
        if (!translated) continue;
        std::string folder = equalsIgnoringAsciiCase(lastComponent(*translated), "steamapps")
                                 ? *translated
                                 : joinClean(*translated, "steamapps");
        // Compared after completion, so a library and its own steamapps folder can count as one
        // entry.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    }
    return folders;
}

}  // namespace tolvane::steam
