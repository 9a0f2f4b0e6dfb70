#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The small file-system reads that every reader of Steam's files in a bottle shares. None of them reports an
// error: a folder that cannot be listed or a file that cannot be read is an absent result.
namespace tolvane::app::bottlesteam {

// Steam for Windows' folder below a bottle (or any Wine prefix) folder, spelled as it is on disk when it exists
// under another letter case, else the usual spelling.
std::filesystem::path steamRootInBottle(const std::filesystem::path& bottle);

enum class HiddenEntries { Skip, Include };

// The entries of a folder in the order the system lists them; absent when the folder cannot be listed.
std::optional<std::vector<std::filesystem::path>> listFolder(const std::filesystem::path& folder, HiddenEntries hidden);

// The file's content modification time; the earliest time there is when it cannot be read, so that a file
// without a date sorts behind every dated one.
std::filesystem::file_time_type modificationTime(const std::filesystem::path& path);

// Newest first; files with equal times keep their order.
void sortNewestFirst(std::vector<std::filesystem::path>& files);

bool existsAt(const std::filesystem::path& path);

// The whole file when it can be read and is valid UTF-8.
std::optional<std::string> readUtf8(const std::filesystem::path& path);

// An account folder's local configuration file.
std::filesystem::path localConfigOf(const std::filesystem::path& accountFolder);

}  // namespace tolvane::app::bottlesteam
