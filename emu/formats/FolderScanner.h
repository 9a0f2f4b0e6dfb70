#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "emu/formats/ResolvedGamePackage.h"

namespace zentaris::formats {

// One game found by the folder scanner.
struct ScannedConsoleItem {
    // The candidate file or the folder that resolved as an unpacked game; invalid UTF-8 shown as U+FFFD.
    std::string path;
    ResolvedGamePackage package;

    // One compact object: path, boot entry, metadata path, the system's four texts, the identification,
    // the readiness token and label and the boot notes.
    std::string to_json() const;
};

inline constexpr std::size_t kMaxScanDepth = 6;
inline constexpr std::size_t kMaxScanItems = 512;
// However wide a tree is, a scan enters at most this many folders, so a huge folder without games still
// ends in bounded time.
inline constexpr std::size_t kMaxScanFolders = 4096;

// Walks `root` (depth limit clamped to 1..6, item limit to 1..512, entering at most `folder_budget`
// folders) and returns every console game found, each once, sorted by family, system name and title.
// Never fails: unreadable places add nothing.
std::vector<ScannedConsoleItem> scan_directory_for_console_games(std::string_view root, std::size_t depth_limit,
                                                                 std::size_t item_limit,
                                                                 std::size_t folder_budget = kMaxScanFolders);

// The scan as one document: {"root":...,"count":N,"items":[...]}.
std::string scan_directory_json(std::string_view root, std::size_t depth_limit, std::size_t item_limit);

}  // namespace zentaris::formats
