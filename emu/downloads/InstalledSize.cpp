/*
 * Measures a path with two nested directory listings instead of a recursive walk, which fixes the
 * depth at one level of subfolders. Filesystem queries report through error codes, so a failure
 * becomes a zero or a shortened listing and not an exception.
 */
#include "emu/downloads/InstalledSize.h"

#include <limits>

namespace zentaris::downloads {

namespace {

namespace fs = std::filesystem;

std::uint64_t saturating_add(std::uint64_t sum, std::uint64_t more) {
    // The comparison uses the room left, max - sum, which cannot wrap. With a sum of max - 5,
    // adding 5 gives max exactly and adding 6 is held at max.
    return more > std::numeric_limits<std::uint64_t>::max() - sum ? std::numeric_limits<std::uint64_t>::max()
                                                                  : sum + more;
}

// Visits the direct entries of `folder` with their own (unfollowed) status; a listing that fails ends early.
template <typename Visit>
void for_each_entry(const fs::path& folder, Visit visit) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return;
    for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) return;
        // A separate error code lets one entry with an unreadable status be skipped while the
        // listing goes on.
        std::error_code status_error;
        const auto status = entries->symlink_status(status_error);
        if (!status_error) visit(*entries, status);
    }
}

std::uint64_t regular_file_size(const fs::directory_entry& entry) {
    std::error_code error;
    // On failure file_size returns the largest value, which would saturate the whole sum if it
    // were not replaced by 0.
    const auto size = entry.file_size(error);
    return error ? 0 : size;
}

}  // namespace

std::uint64_t installed_size(const std::optional<fs::path>& path) {
    if (!path) return 0;
    std::error_code error;
    const auto status = fs::status(*path, error);
    if (error) return 0;
    if (fs::is_regular_file(status)) {
        const auto size = fs::file_size(*path, error);
        return error ? 0 : size;
    }
    std::uint64_t sum = 0;
    // A path that is neither a file nor a folder cannot be listed, so its sum stays 0.
    for_each_entry(*path, [&sum](const fs::directory_entry& entry, fs::file_status entry_status) {
        if (fs::is_regular_file(entry_status)) {
            sum = saturating_add(sum, regular_file_size(entry));
        } else if (fs::is_directory(entry_status)) {
            for_each_entry(entry.path(), [&sum](const fs::directory_entry& inner, fs::file_status inner_status) {
                if (fs::is_regular_file(inner_status)) sum = saturating_add(sum, regular_file_size(inner));
            });
        }
    });
    return sum;
}

}  // namespace zentaris::downloads
