/*
 * Looks an extension up by scanning the globs2 file of each MIME folder, line by line, on every
 * call. The folder list comes from the environment in order of precedence, and the scan keeps a
 * single best candidate across all folders, so that order settles equal weights. Nothing is
 * cached, and a folder without the file simply adds no lines.
 */
#include "app/platform/files/MimeGlobs.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/text/AsciiCase.h"

namespace tolvane::app::platform {

namespace fs = std::filesystem;

namespace {

// The user's folder must come first, as the caller lets the earlier folder win a tie.
std::vector<fs::path> mimeFolders() {
    std::vector<fs::path> folders;
    const char* home = std::getenv("HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) {
        folders.emplace_back(fs::path(dataHome) / "mime");
    } else if (home && *home) {
        folders.emplace_back(fs::path(home) / ".local/share/mime");
    }
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    const std::string_view dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    // Empty parts are skipped: "/a::/b" gives /a/mime and /b/mime. After the last part, start
    // becomes size + 1, which ends the loop.
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        if (end > start) folders.emplace_back(fs::path(dirs.substr(start, end - start)) / "mime");
        start = end + 1;
    }
    return folders;
}

}  // namespace

std::optional<std::string> mimeTypeForExtension(std::string_view lowerExtension) {
    if (lowerExtension.empty()) return std::nullopt;
    const std::string wanted = "*." + std::string(lowerExtension);
    std::optional<std::string> best;
    // Below zero, so that a pattern of weight 0 can still be chosen.
    int bestWeight = -1;
    for (const fs::path& folder : mimeFolders()) {
        std::ifstream globs(folder / "globs2");
        std::string line;
        while (std::getline(globs, line)) {
            if (line.empty() || line.front() == '#') continue;
            // weight:type:pattern[:flags[:...]]
            const std::size_t first = line.find(':');
            const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
            if (second == std::string::npos) continue;
            const std::size_t third = line.find(':', second + 1);
            // In "50:image/png:*.png" the colons stand at 2 and 12, so the pattern starts at 13
            // and the type is the 9 characters from 3.
            const std::string_view pattern = std::string_view(line).substr(
                second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
            const std::string_view flags =
                third == std::string::npos ? std::string_view{} : std::string_view(line).substr(third + 1);
            // Only the first flags field is searched. With "cs" the pattern is compared as
            // written, so "*.C" does not match the wanted "*.c".
            const bool caseSensitive = flags.substr(0, flags.find(':')).find("cs") != std::string_view::npos;
            if (caseSensitive ? pattern != wanted : text::asciiLowercased(pattern) != wanted) continue;
            int weight = 0;
            if (std::from_chars(line.data(), line.data() + first, weight).ec != std::errc{}) continue;
            // Strictly greater, so an equal weight found later does not replace the first.
            if (weight > bestWeight) {
                bestWeight = weight;
                best = line.substr(first + 1, second - first - 1);
            }
        }
    }
    return best;
}

}  // namespace tolvane::app::platform
