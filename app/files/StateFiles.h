#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/JsonValue.h"

// The app's state files: a file that cannot be read is set aside rather than lost, and a new one replaces the old
// atomically.
namespace tolvane::app::statefiles {

// Moves the file to its aside name and logs why; a file that will be replaced by what decoded of it.
void moveAside(const std::filesystem::path& file, const std::string& reason);
// Copies the file to its aside name and logs why, unless an earlier copy holds the same bytes; the copy, or
// absent (logged) when it could not be made.
std::optional<std::filesystem::path> copyAside(const std::filesystem::path& file, const std::string& reason);
// Copies the file aside and logs why, unless an earlier aside copy holds the same bytes; a copy made now is kept
// for the next takeSetAside(). For a file still in use that its next write would shorten.
void copyAsideAndTell(const std::filesystem::path& file, const std::string& reason);
// Copies the file aside, logging how many entries could not be read: the good entries stay in use, and the bad
// ones are not lost when the next write replaces the file.
void copyAside(const std::filesystem::path& file, std::size_t dropped);

// A file moved or copied aside since the last takeSetAside(), why, in words for the user, its copy (empty when it
// is not known), and whether the file was left as it is rather than replaced by a new one.
struct SetAsideFile {
    std::filesystem::path file;
    std::string reason;
    std::filesystem::path copy{};
    bool leftAsItIs = false;
    friend bool operator==(const SetAsideFile&, const SetAsideFile&) = default;
};
// Takes the files set aside that lie in `folder` or below it, in the order they were set aside; the others stay.
std::vector<SetAsideFile> takeSetAside(const std::filesystem::path& folder);
// Keeps a file that its own reader set aside (a copy made before a rewrite, a file left as it is with a copy beside
// it) for the next takeSetAside(), and tells SetAsideNotices. A file told again for the same reason and copy in
// this run is not kept again, so a refusal met at every launch is told once.
void tellSetAside(const SetAsideFile& setAside);
// The banner that names each file set aside, why and where its copy is: a file under `home` by its path from
// there, any other by its whole path. The copies of replaced files under the usual aside name
// (`<name>.unreadable-<time>`) are told by the closing sentence, any other copy by its name.
std::string setAsideBanner(const std::vector<SetAsideFile>& files, const std::filesystem::path& home);

// Why a file could not be read, in words for the user: not UTF-8, a folder in the way, the system's error.
std::string unreadableReason(const std::filesystem::filesystem_error& error);

// Larger than any of the app's state files could grow: a larger one was not written by us, and reading it whole
// would hold up the first frame for seconds.
inline constexpr std::uintmax_t kLargestStateFile = 16 * 1024 * 1024;

// The file's document; absent when there is no file. A file that cannot be read, is larger than
// kLargestStateFile or does not parse as JSON is moved aside and logged before anything new can replace it, and
// yields absent too.
std::optional<json::JsonValue> readDocument(const std::filesystem::path& file);

// Creates the folder when missing and replaces the file atomically through the one writer (flushed, its size
// read back, the folder flushed), keeping its permission bits; the system's account of a failure, after which
// the old file stays whole, or absent when the file holds the bytes.
std::optional<std::string> replaceFile(const std::filesystem::path& file, std::string_view bytes);

// A state file of the app: replaceFile, with a failure logged, told and kept for a retry (StateFileWrites).
bool writeFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace tolvane::app::statefiles
