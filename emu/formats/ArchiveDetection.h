#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace zentaris::formats {

// The archive kinds told apart by their signatures; `None` is a file that is none of them.
enum class ArchiveKind : std::uint8_t { Zip, Rar5, Rar4, SevenZip, Gzip, Bzip2, Xz, Zstd, Tar, None };

// "zip", "rar5", "rar4", "7z", "gzip", "bzip2", "xz", "zstd", "tar" or "unknown".
std::string_view archive_format_id(ArchiveKind kind);
// "ZIP Archive", ..., "Not an Archive".
std::string_view archive_label(ArchiveKind kind);

ArchiveKind detect_archive_bytes(std::span<const std::uint8_t> bytes);

// The kind from the file's first 512 bytes (one read) and the file's size; (None, 0) when it cannot be
// opened.
std::pair<ArchiveKind, std::uint64_t> detect_archive_file(std::string_view path);

// {"format","label","is_archive","misnamed_extension","extension","file_size_bytes"}: whether the file is
// an archive and whether its extension hides that.
std::string archive_info_json(std::string_view path);

}  // namespace zentaris::formats
