/*
 * Recognises archives by the signature in their first bytes and describes the result as text or
 * JSON. archive_info_json calls detect_archive_file, which reads the start of the file and passes
 * it to detect_archive_bytes. The extension has no say in the kind; it is only compared with it
 * afterwards.
 */
#include "emu/formats/ArchiveDetection.h"

#include <array>
#include <filesystem>

#include "emu/formats/ByteWindow.h"
#include "emu/formats/FileIdentification.h"
#include "emu/formats/FormatText.h"
#include "emu/formats/ReadOnlyFile.h"

namespace zentaris::formats {
namespace {

struct KindTexts {
    std::string_view format_id;
    std::string_view label;
};

// Rows are indexed by the value of ArchiveKind, so both must keep the same order. The last row,
// for `None`, also serves any value out of range.
constexpr std::array<KindTexts, 10> kKinds = {{
    {"zip", "ZIP Archive"},
    {"rar5", "RAR5 Archive"},
    {"rar4", "RAR4 Archive"},
    {"7z", "7-Zip Archive"},
    {"gzip", "GZIP Archive"},
    {"bzip2", "BZIP2 Archive"},
    {"xz", "XZ Archive"},
    {"zstd", "Zstandard Archive"},
    {"tar", "POSIX TAR Archive"},
    {"unknown", "Not an Archive"},
}};

// Must stay at 262 or more, because the TAR signature occupies bytes 257 to 261.
constexpr std::uint64_t kSignatureBytes = 512;

const KindTexts& texts_of(ArchiveKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return kKinds[index < kKinds.size() ? index : kKinds.size() - 1];
}

// Expects the extension in lower case without its dot. ZIP data named "sfc" is reported, "cbz" is
// not; kinds outside the ZIP, RAR and 7-Zip cases are never reported.
bool misnamed(ArchiveKind kind, std::string_view extension) {
    if (extension.empty()) return false;
    switch (kind) {
    case ArchiveKind::Zip: return extension != "zip" && extension != "cbz" && extension != "vpk" && extension != "jar";
    case ArchiveKind::Rar5:
    case ArchiveKind::Rar4: return extension != "rar" && extension != "cbr";
    case ArchiveKind::SevenZip: return extension != "7z";
    default: return false;
    }
}

}  // namespace

std::string_view archive_format_id(ArchiveKind kind) { return texts_of(kind).format_id; }

std::string_view archive_label(ArchiveKind kind) { return texts_of(kind).label; }

ArchiveKind detect_archive_bytes(std::span<const std::uint8_t> bytes) {
    const ByteWindow b(bytes);
    if (b.size() < 2) return ArchiveKind::None;
    using namespace std::string_view_literals;
    // The `sv` suffix keeps the zero bytes inside the signatures; a plain C string would end at
    // the first one. The seventh byte tells the two RAR formats apart: 01 here, 00 in the next
    // test.
    if (b.starts_with("Rar!\x1A\x07\x01\x00"sv)) return ArchiveKind::Rar5;
    if (b.starts_with("Rar!\x1A\x07\x00"sv)) return ArchiveKind::Rar4;
    if (b.starts_with("7z\xBC\xAF\x27\x1C"sv)) return ArchiveKind::SevenZip;
    // An empty ZIP has no file entry and starts directly with the PK 05 06 end record.
    if (b.starts_with("PK\x03\x04"sv) || b.starts_with("PK\x05\x06"sv) || b.starts_with("PK\x07\x08"sv)) {
        return ArchiveKind::Zip;
    }
    // The literal is split because `\xFD7` would be read as one longer hex escape.
    if (b.starts_with("\xFD"
                      "7zXZ\x00"sv))
        return ArchiveKind::Xz;
    if (b.starts_with("\x28\xB5\x2F\xFD"sv)) return ArchiveKind::Zstd;
    if (b.starts_with("BZh"sv)) return ArchiveKind::Bzip2;
    if (b.starts_with("\x1F\x8B"sv)) return ArchiveKind::Gzip;
    if (b.size() >= 262 && b.matches(257, "ustar")) return ArchiveKind::Tar;
    return ArchiveKind::None;
}

std::pair<ArchiveKind, std::uint64_t> detect_archive_file(std::string_view path) {
    const auto file = ReadOnlyFile::open(std::filesystem::path(std::string(path)));
    if (!file) return {ArchiveKind::None, 0};
    // A failed size query counts as 0 and a failed read as no bytes, which yields `None`.
    const std::uint64_t size = file->size().value_or(0);
    const auto bytes = file->read_at(0, kSignatureBytes).value_or(std::vector<std::uint8_t>{});
    return {detect_archive_bytes(bytes), size};
}

std::string archive_info_json(std::string_view path) {
    const auto [kind, size] = detect_archive_file(path);
    const std::string extension = lower_extension(path);
    std::string out = "{\"format\":\"";
    out += archive_format_id(kind);
    out += "\",\"label\":\"";
    out += archive_label(kind);
    out += "\",\"is_archive\":";
    out += kind == ArchiveKind::None ? "false" : "true";
    out += ",\"misnamed_extension\":";
    out += misnamed(kind, extension) ? "true" : "false";
    // The extension comes from the file name, so it is escaped; the other strings are fixed texts.
    out += ",\"extension\":\"" + json_escape(extension) + "\",\"file_size_bytes\":" + decimal(size) + "}";
    return out;
}

}  // namespace zentaris::formats
