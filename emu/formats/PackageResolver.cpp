/*
 * Turns a path into a game package: metadata, boot entry, notes and an encryption state. A folder
 * is matched against known layouts; a file is tried first as a well-known part of an unpacked
 * game, then as a disc sheet, then as an image identified by its content. Sheets lead to the file
 * they name, and a sheet or special file that resolves to nothing falls through to the later
 * steps. An Xbox loader found in a folder goes back through the file path, so both routes share
 * the same identification.
 */
#include "emu/formats/PackageResolver.h"

#include <array>
#include <charconv>
#include <set>
#include <vector>

#include "core/text/AsciiCase.h"
#include "core/text/PlatformWording.h"
#include "core/text/Utf8.h"
#include "emu/formats/ByteWindow.h"
#include "emu/formats/FileIdentification.h"
#include "emu/formats/FormatText.h"
#include "emu/formats/NintendoDetector.h"
#include "emu/formats/PathText.h"
#include "emu/formats/PlayStationFolder.h"
#include "emu/formats/PlayStationMetadata.h"
#include "emu/formats/ReadOnlyFile.h"
#include "emu/formats/SonyIsoReader.h"

namespace zentaris::formats {
namespace {

namespace fs = std::filesystem;

// Sheets and "meta/meta.xml" are small text files; a bigger file is not one of them.
constexpr std::uint64_t kSheetLimit = 1u << 20;
// A playlist may name a cue sheet, which names its track; nothing nests deeper.
constexpr int kMaxSheetNesting = 1;

const char* const kNoLayoutMessage =
    "No recognized console game layout (PS1-PS5 eboot.bin / SYSTEM.CNF / PS3_GAME / Wii U code/*.rpx / Xbox "
    "default.xbe/xex) found inside folder";

ResolveError file_error(const std::error_code& code, const fs::path& path) {
    return ResolveError{code, code.message() + ": " + path_text(path)};
}

// The words are views into the line, so the text behind it must outlive the result. Leading,
// trailing and repeated spaces give no empty words.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_ascii_space(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !is_ascii_space(line[i])) ++i;
        if (i > start) result.push_back(line.substr(start, i - start));
    }
    return result;
}

// Blank lines are kept as empty views, because the GDI reader goes by position and skips the first
// line. The views point into `text`, which the caller must keep alive.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    // The `<=` lets empty text, or text ending in a newline, yield a last empty line; after that
    // `start` is past the end and the loop stops.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        result.push_back(trim_ascii_space(line));
        start = end + 1;
    }
    return result;
}

// The text between the first quotation mark and the next; nothing when it is not closed.
std::optional<std::string_view> quoted(std::string_view line) {
    const std::size_t open = line.find('"');
    // Without a quotation mark `open + 1` wraps to 0 and this search finds nothing either, so the
    // one test below covers both a missing and an unclosed quote.
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return line.substr(open + 1, close - open - 1);
}

// The whole word must be a number: "+3" gives 3, while "3a", "-3", a lone "+" and a value beyond
// 64 bits give nothing.
std::optional<std::uint64_t> parse_unsigned(std::string_view word) {
    if (word.starts_with('+')) word.remove_prefix(1);
    if (word.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// The file name as the sheet writes it, and the number of entries seen. Only the playlist texts
// use the count, so the cue reader leaves it at 0.
struct SheetTarget {
    std::string name;
    std::uint64_t count = 0;
};

std::optional<SheetTarget> m3u_target(const std::vector<std::string_view>& sheet_lines) {
    SheetTarget target;
    for (const std::string_view line : sheet_lines) {
        if (line.empty() || line.starts_with('#')) continue;
        // The first entry is the one to resolve; later ones only raise the count shown to the
        // user.
        if (target.count++ == 0) target.name = line;
    }
    if (target.count == 0) return std::nullopt;
    return target;
}

// Takes the first FILE line that yields a name: `FILE "Game (Track 1).bin" BINARY` gives `Game
// (Track 1).bin`. A line with an unclosed quote is passed over, since splitting it at spaces would
// cut the name.
std::optional<SheetTarget> cue_target(const std::vector<std::string_view>& sheet_lines) {
    for (const std::string_view line : sheet_lines) {
        if (line.size() <= 4 || !tolvane::text::equalsIgnoringAsciiCase(line.substr(0, 4), "FILE")) continue;
        if (line.find('"') != std::string_view::npos) {
            if (const auto name = quoted(line)) return SheetTarget{std::string(*name), 0};
            continue;
        }
        const auto parts = words(line);
        if (parts.size() >= 2) return SheetTarget{std::string(parts[1]), 0};
    }
    return std::nullopt;
}

// Picks track 3, where the main data area of a GD-ROM starts, else the first track of type 4,
// which is data. In the row `3 45000 4 2352 track03.bin 0` word 0 is the track number, word 2 the
// type and word 4 the name.
std::optional<SheetTarget> gdi_target(const std::vector<std::string_view>& sheet_lines) {
    std::optional<std::string> track_three;
    std::optional<std::string> data_track;
    std::uint64_t count = 0;
    for (std::size_t i = 1; i < sheet_lines.size(); ++i) {
        const std::string_view line = sheet_lines[i];
        if (line.empty()) continue;
        const auto parts = words(line);
        std::optional<std::string_view> name;
        // A quoted name may contain spaces, which shift the words after it; the number and type
        // come before the name, so they can still be read by position.
        if (line.find('"') != std::string_view::npos) {
            name = quoted(line);
        } else if (parts.size() >= 5) {
            name = parts[4];
        }
        if (!name) continue;
        ++count;
        if (!parts.empty() && parse_unsigned(parts[0]) == 3u) {
            track_three = std::string(*name);
            break;
        }
        if (!data_track && parts.size() >= 3 && parse_unsigned(parts[2]) == 4u) data_track = std::string(*name);
    }
    if (track_three) return SheetTarget{*track_three, count};
    if (data_track) return SheetTarget{*data_track, count};
    return std::nullopt;
}

// Also reads the Wii U meta file. Text that is too big, unreadable or not valid UTF-8 gives
// nothing, so callers can put names from it into messages as they are.
std::optional<std::string> read_sheet(const fs::path& sheet) {
    const auto file = ReadOnlyFile::open(sheet);
    if (!file) return std::nullopt;
    const auto size = file->size();
    if (!size || *size > kSheetLimit) return std::nullopt;
    const auto bytes = file->read_at(0, *size);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (!tolvane::text::isValidUtf8(text)) return std::nullopt;
    return text;
}

// Resolves links and ".." so that two spellings of one sheet compare equal in the visited set. If
// that fails the absolute path serves as the key.
fs::path visit_key(const fs::path& path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? fs::absolute(path, error) : canonical;
}

// Reads the sheet, picks its target and identifies that, calling itself when the target is a cue
// sheet. The outer call has nesting 0, so playlist to cue to track works, while a further cue
// would arrive with nesting 2 and be refused. An extension other than "m3u" or "cue" is read as
// GDI.
std::optional<ResolvedGamePackage> resolve_sheet(const fs::path& sheet, std::string_view extension, int nesting,
                                                 std::set<fs::path>& visited) {
    // A sheet that is already being resolved names itself, directly or through another sheet.
    if (nesting > kMaxSheetNesting || !visited.insert(visit_key(sheet)).second) return std::nullopt;
    const auto text = read_sheet(sheet);
    if (!text) return std::nullopt;
    const fs::path folder = sheet.parent_path();
    if (sheet.filename().empty()) return std::nullopt;
    const auto sheet_lines = lines(*text);
    const bool m3u = extension == "m3u";
    const auto target = m3u                  ? m3u_target(sheet_lines)
                        : extension == "cue" ? cue_target(sheet_lines)
                                             : gdi_target(sheet_lines);
    if (!target) return std::nullopt;

    // A playlist may name discs anywhere; a cue or GDI sheet names tracks that travel with it.
    std::optional<fs::path> target_path;
    if (m3u) {
        // Joining with an absolute name drops the folder, so absolute entries work as well as
        // relative ones.
        target_path = folder / fs::path(target->name);
    } else {
        // A sheet given as a bare file name has an empty parent, so "." stands in for it.
        target_path = contained_path(folder.empty() ? fs::path(".") : folder, target->name);
    }
    std::error_code error;
    if (!target_path || !fs::is_regular_file(*target_path, error)) return std::nullopt;

    ResolvedGamePackage package;
    // Only a cue target is followed further. Any other target, even a playlist, is identified by
    // its own leading bytes.
    if (lower_extension(target_path->filename().native()) == "cue") {
        auto nested = resolve_sheet(*target_path, "cue", nesting + 1, visited);
        if (!nested) return std::nullopt;
        package = std::move(*nested);
    } else {
        const auto file = ReadOnlyFile::open(*target_path);
        // Each step runs only if the one before succeeded, so once `bytes` is set `*size` is valid
        // too.
        const auto size = file ? file->size() : std::nullopt;
        const auto bytes = size ? file->read_at(0, std::min(*size, kIdentificationBytes)) : std::nullopt;
        if (!bytes) return std::nullopt;
        package.metadata = identify_bytes(utf8_file_name(*target_path).value_or("disc.bin"), *bytes, *size);
        package.encryption_state = EncryptionState::OpticalDiscImage;
        package.is_directory = false;
    }

    // After a nested call this package already describes the inner sheet. The title survives if it
    // is meaningful, but format, notes and both paths are replaced to describe the outer sheet and
    // its direct target.
    RomMetadata& metadata = package.metadata;
    if (metadata.title.empty() || metadata.title == "disc") {
        metadata.title = fallback_title_from_filename(utf8_file_name(sheet).value_or("Disc"));
    }
    const std::string system_name(display_name(metadata.system));
    if (m3u) {
        metadata.format = "Multi-Disc Playlist (.M3U \u00B7 " + decimal(target->count) + " disc" +
                          (target->count == 1 ? "" : "s") + ")";
        package.boot_notes = "Resolved " + system_name + " multi-disc playlist (" + decimal(target->count) +
                             " entries, first target `" + target->name + "`).";
    } else {
        metadata.format = system_name + " Cue Sheet (.CUE)";
        package.boot_notes = "Resolved " + system_name + " cue sheet targeting `" + target->name + "`.";
    }
    package.boot_entry_path = path_text(sheet);
    package.metadata_path = path_text(*target_path);
    return package;
}

// Works from the format text, so rewording a format elsewhere can change the state. The encrypted
// phrases are tested first: a format that holds both "Retail Encrypted" and "Executable" must not
// be reported as ready to boot.
std::pair<EncryptionState, std::string> readiness(const RomMetadata& metadata) {
    const std::string name(display_name(metadata.system));
    const auto has = [&](std::string_view part) { return metadata.format.find(part) != std::string::npos; };
    if (has("Retail Encrypted") || has("Encrypted PlayStation")) {
        return {EncryptionState::RetailEncryptedDrm,
                tolvane::text::platformWording(
                    "Protected by Sony retail SELF/AACS2 encryption; standard Mac drives and emulators cannot decrypt "
                    "commercial PS4/PS5 discs or retail packages without user-dumped unencrypted files.")};
    }
    if (has("Executable") || has("fSELF"))
        return {EncryptionState::HomebrewElf, name + " executable ready for bootloader dispatch."};
    // Reached only when the format text decided nothing. A system not listed here gets the
    // cartridge state, so a new disc-based one needs its own case.
    switch (metadata.system) {
    case ConsoleSystem::Ps1:
    case ConsoleSystem::Ps2:
    case ConsoleSystem::Ps3:
    case ConsoleSystem::Psp:
    case ConsoleSystem::GameCube:
    case ConsoleSystem::Wii:
    case ConsoleSystem::Xbox:
    case ConsoleSystem::Xbox360:
    case ConsoleSystem::SegaCd:
    case ConsoleSystem::Saturn:
    case ConsoleSystem::Dreamcast: return {EncryptionState::OpticalDiscImage, name + " optical/package image ready."};
    default: return {EncryptionState::CartridgeRom, name + " ROM ready."};
    }
}

// The folder counts as Wii U only if `code` holds an .rpx file. The meta file is optional: what it
// lacks is filled from the folder name and the executable's name.
std::optional<ResolvedGamePackage> wii_u_folder(const fs::path& folder) {
    std::error_code error;
    const fs::path code = folder / "code";
    if (!fs::is_directory(code, error)) return std::nullopt;
    std::optional<fs::path> executable;
    // The error-code forms keep an unreadable folder from throwing; an error just ends the search.
    // Directory order is unspecified, so with several .rpx files any of them may be the first.
    for (fs::directory_iterator it(code, error), end; !error && it != end; it.increment(error)) {
        const std::string extension = it->path().extension().native();
        if (extension.size() == 4 && tolvane::text::equalsIgnoringAsciiCase(extension, ".rpx")) {
            executable = it->path();
            break;
        }
    }
    if (!executable) return std::nullopt;
    const fs::path meta_xml = folder / "meta" / "meta.xml";
    const bool has_meta = fs::is_regular_file(meta_xml, error);
    WiiUMeta meta;
    if (has_meta) {
        if (const auto text = read_sheet(meta_xml)) meta = parse_wiiu_meta_xml(*text);
    }
    ResolvedGamePackage package;
    RomMetadata& m = package.metadata;
    m.system = ConsoleSystem::WiiU;
    m.title = meta.title ? *meta.title : fallback_title_from_filename(utf8_file_name(folder).value_or("Wii U Game"));
    if (meta.title_id) {
        m.game_id = *meta.title_id;
    } else {
        // A file name can hold arbitrary bytes, so one that is not UTF-8 is replaced by a fixed
        // id.
        const std::string stem = executable->stem().native();
        m.game_id = tolvane::text::isValidUtf8(stem) ? stem : "RPX";
    }
    m.region = "Wii U";
    m.format = "Wii U Unpacked Title (code/*.rpx)";
    m.layout = "PowerPC Espresso RPX";
    const auto size = fs::file_size(*executable, error);
    // On failure `file_size` returns the largest value, which must not end up as the size.
    m.file_size_bytes = error ? 0 : size;
    m.detected_by_magic = true;
    m.header_checksum_ok = true;
    package.boot_entry_path = path_text(*executable);
    // Set whenever the file exists, even if it could not be read or gave no title.
    if (has_meta) package.metadata_path = path_text(meta_xml);
    package.boot_notes = "Wii U code/*.rpx boot executable resolved for Cemu.";
    package.is_directory = true;
    package.encryption_state = EncryptionState::ReadyUnencrypted;
    return package;
}

// The entries `resolve_folder` and the PlayStation folder detection look for first, lower-cased; keep them with
// those.
constexpr std::array<std::string_view, 8> kLayoutEntries = {"sce_sys",    "ps3_game", "param.sfo",   "psp_game",
                                                            "system.cnf", "code",     "default.xex", "default.xbe"};

Resolved<ResolvedGamePackage> resolve_folder(const fs::path& folder) {
    if (auto play_station = detect_playstation_directory(folder)) return {std::move(play_station), {}};
    if (auto wii_u = wii_u_folder(folder)) return {std::move(wii_u), {}};
    const std::pair<std::string_view, ConsoleSystem> loaders[] = {{"default.xex", ConsoleSystem::Xbox360},
                                                                  {"default.xbe", ConsoleSystem::Xbox}};
    for (const auto& [file_name, system] : loaders) {
        const fs::path loader = folder / file_name;
        std::error_code error;
        if (!fs::is_regular_file(loader, error)) continue;
        // This cannot recurse without end: the loader is a regular file, and its name is neither a
        // special file nor a sheet.
        auto resolved = resolve_path(loader);
        // A loader that cannot be read does not end the search; the next one still gets its turn.
        if (!resolved.ok()) continue;
        // The loader's name decides the system, even if its bytes suggested another. The
        // encryption state and paths found for the file are kept.
        resolved.value->metadata.system = system;
        resolved.value->is_directory = true;
        resolved.value->boot_notes = "Resolved " + std::string(display_name(system)) + " loader `" +
                                     std::string(file_name) + "` inside unpacked folder.";
        return resolved;
    }
    return {std::nullopt, ResolveError{std::make_error_code(std::errc::no_such_file_or_directory), kNoLayoutMessage}};
}

// Lets a user pick a file inside an unpacked game and get the whole game. A bare file name has no
// parent to examine and gives nothing.
std::optional<ResolvedGamePackage> special_file_name(const fs::path& path) {
    const auto name = utf8_file_name(path);
    if (!name || !path.has_parent_path()) return std::nullopt;
    const std::string lower = tolvane::text::asciiLowercased(*name);
    const fs::path parent = path.parent_path();
    const bool metadata_file = lower == "param.sfo" || lower == "param.json";
    const bool boot_file = lower == "eboot.bin" || lower == "system.cnf";
    if (!metadata_file && !boot_file) return std::nullopt;
    // The likelier game root comes first. For `/g/sce_sys/param.sfo` the order is `/g`, then
    // `/g/sce_sys`; for `/g/USRDIR/eboot.bin` it is `/g/USRDIR`, then `/g`.
    std::vector<fs::path> folders{parent};
    // The root folder is its own parent, so the comparison avoids examining it twice.
    if (parent.has_parent_path() && parent.parent_path() != parent) {
        // A metadata file sits one level below the game root (sce_sys, PS3_GAME); a boot file at the root.
        if (metadata_file) {
            folders.insert(folders.begin(), parent.parent_path());
        } else {
            folders.push_back(parent.parent_path());
        }
    }
    for (const fs::path& folder : folders) {
        if (auto package = detect_playstation_directory(folder)) return package;
    }
    return std::nullopt;
}

}  // namespace

// Each call starts with an empty visited set, so loops are detected within one resolution and
// earlier calls have no effect.
std::optional<ResolvedGamePackage> resolve_playlist_or_cue(const fs::path& sheet, std::string_view extension) {
    std::set<fs::path> visited;
    return resolve_sheet(sheet, extension, 0, visited);
}

Resolved<ResolvedGamePackage> resolve_path(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) {
        // `status` may report a missing path through its result alone, so the code is filled in to
        // give the caller a real error.
        if (!error) error = std::make_error_code(std::errc::no_such_file_or_directory);
        return {std::nullopt, file_error(error, path)};
    }
    if (fs::is_directory(status)) return resolve_folder(path);
    // Must come before the content checks, or an eboot.bin inside a game folder would be
    // identified as a lone file without its folder's metadata.
    if (auto package = special_file_name(path)) return {std::move(package), {}};

    const std::string extension = lower_extension(path.native());
    if (extension == "m3u" || extension == "cue" || extension == "gdi") {
        // A broken sheet is not an error here; it goes on to be identified by its bytes like any
        // other file.
        if (auto sheet = resolve_playlist_or_cue(path, extension)) return {std::move(sheet), {}};
    }

    const auto file = ReadOnlyFile::open(path, error);
    if (!file) return {std::nullopt, file_error(error, path)};
    const auto size = file->size(error);
    if (!size) return {std::nullopt, file_error(error, path)};
    // Only the leading part is read, so large images stay cheap; a shorter file is read whole.
    const auto bytes = file->read_at(0, std::min(*size, kIdentificationBytes), error);
    if (!bytes) return {std::nullopt, file_error(error, path)};
    const std::string name = utf8_file_name(path).value_or("unknown");

    ResolvedGamePackage package;
    package.boot_entry_path = path_text(path);
    if (extension == "iso" || extension == "bin" || extension == "img") {
        // A match here is final: it skips the general identification, and the state is set
        // directly instead of through `readiness`.
        if (auto disc = inspect_sony_iso_stream(*file, name, *size, *bytes)) {
            package.metadata = std::move(disc->first);
            package.boot_notes = std::move(disc->second);
            package.encryption_state = EncryptionState::OpticalDiscImage;
            return {std::move(package), {}};
        }
    }
    package.metadata = identify_bytes(name, *bytes, *size);
    // These probes take the open file rather than the leading bytes, so they run only when those
    // bytes held no known magic. A failed probe leaves the earlier result in place.
    if (!package.metadata.detected_by_magic) {
        std::optional<RomMetadata> probed;
        if (extension == "wua") probed = detect_wua_footer(*file, name, *size);
        if (extension == "iso" || extension == "xiso") probed = detect_xbox_redump_stream(*file, name, *size);
        if (probed) package.metadata = std::move(*probed);
    }
    // Must follow the probes, since they may replace the format and system it judges by.
    auto [state, note] = readiness(package.metadata);
    package.encryption_state = state;
    package.boot_notes = std::move(note);
    return {std::move(package), {}};
}

// Tests one bare entry name, ignoring ASCII case, without touching the disk. A match is only a
// hint; `resolve_folder` does the real check.
bool names_unpacked_game_layout(std::string_view entry_name) {
    return tolvane::text::isOneOfIgnoringAsciiCase(entry_name, kLayoutEntries);
}

// Takes folders and sheets as well, since it runs the full resolution and keeps only the metadata.
Resolved<RomMetadata> identify_file(const fs::path& path) {
    auto resolved = resolve_path(path);
    if (!resolved.ok()) return {std::nullopt, std::move(resolved.error)};
    return {std::move(resolved.value->metadata), {}};
}

}  // namespace zentaris::formats
