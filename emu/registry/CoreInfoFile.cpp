/*
 * Reads a core's name, version and extensions from a small key and value text. read_core_info
 * finds the file from the core's stem, checks its size and loads it, then parse_core_info walks it
 * line by line. Unknown keys and lines without an equals sign are skipped, so only a text without
 * a usable name yields nothing.
 */
#include "emu/registry/CoreInfoFile.h"

#include <string>

#include "core/files/WholeFile.h"
#include "core/text/Utf8.h"

namespace zentaris::registry {

namespace {

// 1 MiB; a file of exactly this size is still accepted.
constexpr std::uintmax_t kMaxInfoFileBytes = 1 << 20;

// The carriage return is cut only at the end, where files with CRLF line ends leave it.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Empty pieces are dropped, so "sfc||smc|" gives just sfc and smc.
std::vector<std::string> split_bars(std::string_view list) {
    std::vector<std::string> pieces;
    while (!list.empty()) {
        const auto bar = list.find('|');
        const auto piece = list.substr(0, bar);
        if (!piece.empty()) pieces.emplace_back(piece);
        if (bar == std::string_view::npos) break;
        list.remove_prefix(bar + 1);
    }
    return pieces;
}

}  // namespace

std::optional<libretro::LibretroProbeInfo> parse_core_info(std::string_view text) {
    libretro::LibretroProbeInfo info;
    // The text has no key for this, so a fixed value stands in; isolated_core_identifier replaces
    // it with the probed one.
    info.api_version = 1;
    std::string display_name;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        // The text shrinks on every pass, before any continue, which is what ends the loop; the
        // last line may lack a newline.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const auto equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos) continue;
        const std::string_view key = trim(line.substr(0, equals));
        std::string_view value = trim(line.substr(equals + 1));
        // The length test matters for a lone quote: it is both front and back, and size minus 2
        // would wrap around.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        const std::string valid = tolvane::text::toValidUtf8(value);
        if (key == "corename") {
            info.name = valid;
        } else if (key == "display_name") {
            // Held aside until the loop ends, so corename wins whichever of the two lines comes
            // first.
            display_name = valid;
        } else if (key == "display_version") {
            info.version = valid;
        } else if (key == "supported_extensions") {
            info.extensions = split_bars(valid);
        } else if (key == "needs_fullpath") {
            info.need_fullpath = valid == "true";
        }
    }
    if (info.name.empty()) info.name = display_name;
    if (info.name.empty()) return std::nullopt;
    if (info.version.empty()) info.version = "0.0";
    return info;
}

std::optional<libretro::LibretroProbeInfo> read_core_info(const std::filesystem::path& info_folder,
                                                          const std::filesystem::path& core_file) {
    // For a core file "snes9x_libretro.so" this looks for "snes9x_libretro.info".
    const auto info_path = info_folder / (core_file.stem().native() + ".info");
    std::error_code error;
    const auto size = std::filesystem::file_size(info_path, error);
    // The size is checked before reading, so an oversized file is never loaded; a missing file
    // sets the error instead of throwing.
    if (error || size > kMaxInfoFileBytes) return std::nullopt;
    const auto text = tolvane::files::readWholeFile(info_path);
    if (!text) return std::nullopt;
    return parse_core_info(*text);
}

}  // namespace zentaris::registry
