/*
 * Finds the picture file for an icon name as launchers give it, at the size closest to the wanted
 * one. An absolute path is only checked for existence. Any other name loses its picture extension
 * and is looked up in the hicolor theme, whose index, parsed by parseKeyFile, lists the size
 * folders, and then directly in the base folders. The order of the base folders is their priority
 * throughout. Nothing is cached: each theme lookup reads the index again.
 */
#include "core/kit/IconTheme.h"

#include <array>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <map>
#include <string>
#include <system_error>

#include "core/files/WholeFile.h"
#include "core/kit/DesktopEntry.h"

namespace tolvane::kit {

namespace fs = std::filesystem;

namespace {

// The order is a preference: where a folder holds the same name in several formats, the PNG is
// taken.
constexpr std::array<std::string_view, 3> kExtensions = {".png", ".svg", ".xpm"};
constexpr std::size_t kLargestIndexFile = 4 << 20;

// The whole value must be a number that fits an int: "48" gives 48, while "48px", an empty value
// or an overflow gives the fallback.
int intValue(const KeyFileGroup& group, std::string_view key, int fallback) {
    const auto found = group.find(key);
    if (found == group.end()) return fallback;
    int value = fallback;
    const char* end = found->second.data() + found->second.size();
    const auto [at, error] = std::from_chars(found->second.data(), end, value);
    return error == std::errc() && at == end ? value : fallback;
}

// How far a theme folder's icons are from the wanted size, by the folder's type; the theme's own rule.
int sizeDistance(const KeyFileGroup& folder, int size) {
    // With Size 48 and the default threshold of 2, sizes 46 to 50 are at distance 0, 40 is at 48 -
    // 2 - 40 = 6 and 52 at 52 - 48 - 2 = 2. A folder without a type, or with an unknown one, is
    // measured this way.
    const int nominal = intValue(folder, "Size", 0);
    const auto type = folder.find("Type");
    const std::string_view kind = type == folder.end() ? std::string_view("Threshold") : type->second;
    if (kind == "Fixed") return std::abs(nominal - size);
    if (kind == "Scalable") {
        const int smallest = intValue(folder, "MinSize", nominal);
        const int largest = intValue(folder, "MaxSize", nominal);
        if (size < smallest) return smallest - size;
        if (size > largest) return size - largest;
        return 0;
    }
    const int threshold = intValue(folder, "Threshold", 2);
    if (size < nominal - threshold) return nominal - threshold - size;
    if (size > nominal + threshold) return size - nominal - threshold;
    return 0;
}

std::optional<fs::path> existingFile(const fs::path& folder, std::string_view name) {
    for (std::string_view extension : kExtensions) {
        // The extension is appended as text. Replacing it through the path would cut a dotted name
        // such as "org.example.App" down to "org.example".
        const fs::path file = folder / (std::string(name) + std::string(extension));
        std::error_code error;
        if (fs::is_regular_file(file, error)) return file;
    }
    return std::nullopt;
}

// The first index that can be read speaks for all base folders; indexes in later ones are not
// merged in.
std::optional<std::map<std::string, KeyFileGroup, std::less<>>> themeIndex(const std::vector<fs::path>& baseFolders) {
    for (const fs::path& base : baseFolders) {
        if (auto text = files::readWholeFile(base / "hicolor" / "index.theme", kLargestIndexFile)) {
            return parseKeyFile(*text);
        }
    }
    return std::nullopt;
}

std::optional<fs::path> themeFile(std::string_view name, const std::vector<fs::path>& baseFolders, int size) {
    const auto index = themeIndex(baseFolders);
    if (!index) return std::nullopt;
    const auto theme = index->find("Icon Theme");
    if (theme == index->end()) return std::nullopt;
    const auto listed = theme->second.find("Directories");
    if (listed == theme->second.end()) return std::nullopt;
    std::optional<fs::path> best;
    int bestDistance = INT_MAX;
    std::string_view folders = listed->second;
    while (!folders.empty()) {
        const std::size_t comma = folders.find(',');
        const std::string_view folderName = folders.substr(0, comma);
        folders = comma == std::string_view::npos ? std::string_view() : folders.substr(comma + 1);
        const auto folder = index->find(folderName);
        // Folders of doubled pixels are for screens that scale; a picture drawn at 1:1 takes the plain ones.
        if (folderName.empty() || folder == index->end() || intValue(folder->second, "Scale", 1) != 1) continue;
        const int distance = sizeDistance(folder->second, size);
        // Only a strictly smaller distance wins, so of equally near folders the one listed first
        // stays, and files are not looked for where they could not win. For size 64, Fixed folders
        // of 48 and 128 are at distances 16 and 64, so the 48 one is taken if it has the icon.
        if (distance >= bestDistance) continue;
        for (const fs::path& base : baseFolders) {
            if (auto file = existingFile(base / "hicolor" / std::string(folderName), name)) {
                best = std::move(file);
                // Set only once a file is found, so a well-fitting folder that lacks the icon does
                // not shut out a worse one that has it.
                bestDistance = distance;
                break;
            }
        }
    }
    return best;
}

}  // namespace

std::optional<fs::path> findIconFile(std::string_view icon, const std::vector<fs::path>& baseFolders, int size) {
    if (icon.empty()) return std::nullopt;
    std::error_code error;
    if (icon.front() == '/') {
        if (fs::is_regular_file(icon, error)) return fs::path(icon);
        return std::nullopt;
    }
    std::string_view name = icon;
    for (std::string_view extension : kExtensions) {
        // existingFile adds the extensions itself, so "game.png" must become "game", which may
        // then also be found as an SVG. The length test keeps a name such as ".png" from becoming
        // empty.
        if (name.size() > extension.size() && name.ends_with(extension)) name.remove_suffix(extension.size());
    }
    // A name is a file name in a folder, never a path leading out of it.
    if (name.find('/') != std::string_view::npos || name == "." || name == "..") return std::nullopt;
    // A theme icon of any size comes before a loose file, whose size is not known here.
    if (auto file = themeFile(name, baseFolders, size)) return file;
    for (const fs::path& base : baseFolders) {
        if (auto file = existingFile(base, name)) return file;
    }
    return std::nullopt;
}

}  // namespace tolvane::kit
