/*
 * Turns paths into valid UTF-8 text and joins names read from game data to a folder without
 * letting them leave it; only the joining consults the file system.
 */
#include "emu/formats/PathText.h"

#include <algorithm>

#include "core/text/Utf8.h"

namespace zentaris::formats {

std::string path_text(const std::filesystem::path& path) { return tolvane::text::toValidUtf8(path.native()); }

std::optional<std::string> utf8_file_name(const std::filesystem::path& path) {
    std::string name = path.filename().native();
    // A path ending in a separator, such as "/games/Foo/", has an empty last component, so the
    // parent supplies "Foo".
    if (name.empty()) name = path.parent_path().filename().native();
    if (name.empty() || !tolvane::text::isValidUtf8(name)) return std::nullopt;
    return name;
}

std::optional<std::filesystem::path> contained_path(const std::filesystem::path& folder, std::string_view relative) {
    while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    if (relative.empty()) return std::nullopt;
    const std::filesystem::path name{std::string(relative)};
    for (const auto& component : name) {
        if (component == "..") return std::nullopt;
    }
    std::filesystem::path joined = folder / name;
    std::error_code error;
    const auto base = std::filesystem::weakly_canonical(folder, error);
    if (error) return joined;
    const auto target = std::filesystem::weakly_canonical(joined, error);
    if (error) return joined;
    // Compared by component: for base /g/a, target /g/a/x uses up the base and passes, while
    // /g/ab/x stops at "a" and is refused.
    const auto [base_end, target_at] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    if (base_end != base.end()) return std::nullopt;
    return joined;
}

}  // namespace zentaris::formats
