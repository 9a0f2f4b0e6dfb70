/*
 * Fills in the path of standalone entries by looking for their programs on disk. The key after the
 * "standalone:" prefix selects the program names, and each name is tried in a root first as a
 * file, then as a folder holding the program. Entries without a find keep their previous values.
 */
#include "emu/registry/StandaloneDiscovery.h"

#include <optional>
#include <string>
#include <string_view>

#include "emu/registry/FixedCores.h"

namespace zentaris::registry {

namespace {

bool is_executable_file(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) return false;
    using std::filesystem::perms;
    // One execute bit of any class is enough; this does not test whether the current user may run
    // the file.
    return (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

std::string lowercased(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// An engine installed as a folder (the program with the libraries beside it): the executable directly inside
// it that is named like the folder, ignoring case.
std::optional<std::filesystem::path> program_in_folder(const std::filesystem::path& folder, std::string_view name) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    const std::string wanted = lowercased(name);
    // A failed open or step sets the error and ends the search as not found, without throwing.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (lowercased(it->path().filename().string()) == wanted && is_executable_file(it->path())) return it->path();
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> find_program(const std::filesystem::path& root, std::string_view name) {
    std::string base(name);
    constexpr std::string_view bundle = ".app";
    // The strict size comparison keeps a bare ".app" from shrinking to an empty name, which would
    // make the root itself the folder to search.
    if (base.size() > bundle.size() && std::string_view(base).substr(base.size() - bundle.size()) == bundle) {
        base.resize(base.size() - bundle.size());
    }
    // "Cemu.app" is tried as "Cemu", then "Cemu.AppImage", and last as a folder "Cemu" containing,
    // say, "cemu".
    for (const std::string& candidate : {base, base + ".AppImage"}) {
        const auto path = root / candidate;
        if (is_executable_file(path)) return path;
    }
    return program_in_folder(root / base, base);
}

}  // namespace

void find_standalone_engines(std::vector<CoreDescriptor>& cores, const std::vector<std::filesystem::path>& roots) {
    constexpr std::string_view prefix = "standalone:";
    for (auto& desc : cores) {
        if (desc.tier != CoreTier::Standalone || desc.id.rfind(prefix, 0) != 0) continue;
        const auto names = standalone_program_names(std::string_view(desc.id).substr(prefix.size()));
        std::optional<std::filesystem::path> found;
        // Roots form the outer loop, so a less preferred name in an earlier root beats the
        // preferred name in a later one.
        for (const auto& root : roots) {
            for (const auto name : names) {
                found = find_program(root, name);
                if (found) break;
            }
            if (found) break;
        }
        if (found) {
            desc.available_now = true;
            desc.path = *found;
        }
    }
}

}  // namespace zentaris::registry
