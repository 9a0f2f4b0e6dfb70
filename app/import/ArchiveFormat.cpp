/*
 * Decides which format an archive has, asking the emulation library's detector first and the file
 * extension second. Two constant tables carry the knowledge: kFormats ties each format to its
 * display text and its detector name, and kExtensions maps extensions to formats. A new format
 * needs a row in the first table, or rawValue gives an empty text for it.
 */
#include "app/import/ArchiveFormat.h"

#include <array>
#include <string>
#include <utility>

#include "app/import/ImporterVocabulary.h"
#include "app/zentaris/ZentarisLibrary.h"
#include "core/json/JsonReader.h"

namespace tolvane::app::importer {

namespace {

struct FormatRow {
    DetectedArchiveFormat format;
    std::string_view raw;
    std::string_view detector;  // empty: the detector never names it
};

constexpr std::array<FormatRow, 10> kFormats{{
    {DetectedArchiveFormat::zip, "ZIP", "zip"},
    {DetectedArchiveFormat::sevenZip, "7-Zip", "7z"},
    {DetectedArchiveFormat::rar5, "RAR5", "rar5"},
    {DetectedArchiveFormat::rar, "RAR", "rar4"},
    {DetectedArchiveFormat::gzip, "GZIP", "gzip"},
    {DetectedArchiveFormat::xz, "XZ", "xz"},
    {DetectedArchiveFormat::bzip2, "BZIP2", "bzip2"},
    {DetectedArchiveFormat::zstd, "ZSTD", "zstd"},
    {DetectedArchiveFormat::tar, "TAR", "tar"},
    {DetectedArchiveFormat::generic, "Archive", ""},
}};

// Looked up by exact match, so names here must be lower case and without a dot. An extension
// cannot tell the RAR versions apart; both .rar and .cbr count as RAR5.
constexpr std::array<std::pair<std::string_view, DetectedArchiveFormat>, 11> kExtensions{{
    {"zip", DetectedArchiveFormat::zip},
    {"cbz", DetectedArchiveFormat::zip},
    {"7z", DetectedArchiveFormat::sevenZip},
    {"rar", DetectedArchiveFormat::rar5},
    {"cbr", DetectedArchiveFormat::rar5},
    {"gz", DetectedArchiveFormat::gzip},
    {"tgz", DetectedArchiveFormat::gzip},
    {"xz", DetectedArchiveFormat::xz},
    {"bz2", DetectedArchiveFormat::bzip2},
    {"zst", DetectedArchiveFormat::zstd},
    {"tar", DetectedArchiveFormat::tar},
}};

std::optional<std::string> detectorAnswer(const std::filesystem::path& archive) {
    const emulation::ZentarisLibrary& library = emulation::ZentarisLibrary::linked();
    return library.takeText(library.detect_archive_json(archive.c_str()));
}

}  // namespace

std::string_view rawValue(DetectedArchiveFormat format) {
    for (const FormatRow& row : kFormats) {
        if (row.format == format) return row.raw;
    }
    return {};
}

std::optional<DetectedArchiveFormat> formatFromDetector(std::string_view detected) {
    for (const FormatRow& row : kFormats) {
        // The empty check keeps an empty detector answer from matching the row of the generic
        // format.
        if (!row.detector.empty() && row.detector == detected) return row.format;
    }
    return std::nullopt;
}

DetectedArchiveFormat formatFromExtension(std::string_view extension) {
    for (const auto& [name, format] : kExtensions) {
        if (name == extension) return format;
    }
    return DetectedArchiveFormat::generic;
}

// Each stage may come up empty: no answer, text that is not JSON, no "format" text in it, or a
// name without a row. All of these end at the extension, where "backup.tgz" gives GZIP and an
// unlisted extension gives generic.
DetectedArchiveFormat detectArchiveFormat(const std::filesystem::path& archive) {
    if (const std::optional<std::string> answer = detectorAnswer(archive)) {
        const std::optional<json::JsonValue> document = json::try_parse_json(*answer);
        const json::JsonValue* format = document ? document->get("format") : nullptr;
        if (const auto text = format ? format->as_str() : std::nullopt) {
            if (const auto detected = formatFromDetector(*text)) return *detected;
        }
    }
    return formatFromExtension(lowerExtension(archive.filename().string()));
}

}  // namespace tolvane::app::importer
