#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::app {
class SerialWriter;
}

namespace tolvane::app::emulation {

// The program's one queue for snapshot files: writes and reads run one at a time in the order queued, so
// a write queued before the next session's read of the same file has finished by then.
SerialWriter& saveStateQueue();

// A game's snapshot file: the first 16 bytes of the SHA-256 of its state key ("rom:<canonical path>" or
// "demo:<key>") in lower-case hex, then ".state". Pure: touches no file.
std::string saveStateFileName(std::string_view stateKey);
std::filesystem::path saveStateFile(std::string_view stateKey);

// A snapshot's size for the banners: bytes / 1024 with one decimal and "KB" ("16.0 KB").
std::string snapshotSizeText(std::size_t bytes);

// The whole file; none when it cannot be read or is empty.
std::optional<std::vector<std::uint8_t>> readSnapshotFile(const std::filesystem::path& file);

// Creates the folder with its missing parents and writes the bytes at once, atomically; false on failure.
bool writeSnapshotFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace tolvane::app::emulation
