#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tolvane::app::importer {

// What an archive is, as far as choosing the tools goes; the raw value is what texts show.
enum class DetectedArchiveFormat { zip, sevenZip, rar5, rar, gzip, xz, bzip2, zstd, tar, generic };

std::string_view rawValue(DetectedArchiveFormat format);

// The format the emulation library's detector names, compared exactly ("zip", "7z", "rar5", "rar4", ...);
// absent for "unknown" or anything else.
std::optional<DetectedArchiveFormat> formatFromDetector(std::string_view detected);
// The format a lower-case extension suggests; `generic` for any other extension.
DetectedArchiveFormat formatFromExtension(std::string_view extension);
// The format of the file's first bytes as the library reads them, else from its extension. Never fails.
DetectedArchiveFormat detectArchiveFormat(const std::filesystem::path& archive);

}  // namespace tolvane::app::importer
