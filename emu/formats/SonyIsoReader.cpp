/*
 * Looks inside an ISO-9660 image for the files that identify a PlayStation game, reading just the
 * extents it needs. inspect_sony_iso_stream picks the sector layout from the header and follows
 * the root directory from the volume descriptor. read_extent turns block numbers into file
 * positions and gathers user data, which parse_directory_records turns into entries. A PS3 or PSP
 * game folder is tried first, then SYSTEM.CNF, and last the system identifier alone. The result
 * pairs the metadata with a note for the user.
 */
#include "emu/formats/SonyIsoReader.h"

#include <array>

#include "core/text/AsciiCase.h"
#include "core/text/Utf8.h"
#include "emu/formats/ByteWindow.h"
#include "emu/formats/FormatText.h"
#include "emu/formats/PlayStationMetadata.h"

namespace zentaris::formats {
namespace {

// How user data lies in the image: `sector_size` is the stride between sectors and `data_offset`
// is where the 2048 data bytes begin in each.
struct IsoSectorLayout {
    std::uint64_t descriptor_offset;
    std::uint64_t least_header;
    std::uint64_t sector_size;
    std::uint64_t data_offset;
    std::string_view label;
};

// Each `least_header` is the descriptor offset plus 190, for example 32768 + 190 = 32958. That
// takes in the 34-byte root directory record at offset 156, so its fields can be read without
// further checks.
constexpr std::array<IsoSectorLayout, 3> kLayouts = {{
    {0x8000, 32958, 2048, 0, "ISO-9660 \u00B7 2048-byte"},
    {0x9310, 37838, 2352, 16, "Mode 1 \u00B7 2352-byte BIN"},
    {0x9318, 37846, 2352, 24, "Mode 2/XA \u00B7 2352-byte BIN"},
}};

constexpr std::uint64_t kUserDataBytes = 2048;
constexpr std::uint64_t kMaxExtentBytes = 65536;
constexpr std::uint64_t kSystemCnfBytes = 4096;

// Up to `count` bytes (at most 64 KiB) of the extent starting at `block`, gathered from the user data of
// consecutive sectors; stops early at the end of the file.
std::optional<std::vector<std::uint8_t>> read_extent(const ReadOnlyFile& file, const IsoSectorLayout& layout,
                                                     std::uint64_t file_size, std::uint64_t block,
                                                     std::uint64_t count) {
    std::uint64_t remaining = std::min(count, kMaxExtentBytes);
    std::vector<std::uint8_t> gathered;
    while (remaining > 0) {
        // Block numbers come from the image, so the arithmetic is checked for overflow. Block 20
        // in a Mode 2 image is at 20 * 2352 + 24 = 47064.
        const auto start = checked_mul(block, layout.sector_size);
        const auto position = start ? checked_add(*start, layout.data_offset) : std::nullopt;
        if (!position) return std::nullopt;
        // An extent that runs past the end of the file gives what was gathered so far, possibly
        // nothing, and is not an error.
        if (*position >= file_size) return gathered;
        // Reads at most one sector's user data at a time, because in raw images other bytes lie
        // between one sector's data and the next.
        const auto bytes = file.read_at(*position, std::min(remaining, kUserDataBytes));
        if (!bytes) return std::nullopt;
        if (bytes->empty()) return gathered;
        gathered.insert(gathered.end(), bytes->begin(), bytes->end());
        remaining -= bytes->size();
        ++block;
    }
    return gathered;
}

// The match is exact, and parsed names are upper case, so `name` must be too. The pointer refers
// into `entries` and is valid only while that vector is alive and unchanged.
const IsoDirEntry* find_entry(const std::vector<IsoDirEntry>& entries, std::string_view name) {
    for (const IsoDirEntry& entry : entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// What to report for one game folder. With a parsed PARAM.SFO the note is the prefix, the game id
// and the suffix joined; otherwise it is `first_note`.
struct GameFolderCase {
    std::string_view folder;
    std::string_view first_note;
    std::string_view sfo_note_prefix;
    std::string_view sfo_note_suffix;
    std::string_view region;
    std::string_view format;
    ConsoleSystem system;
};

constexpr std::array<GameFolderCase, 2> kGameFolders = {{
    {"PS3_GAME", "Resolved PS3_GAME/USRDIR/EBOOT.BIN inside PS3 Blu-ray ISO.", "Resolved PS3_GAME/PARAM.SFO (",
     ") + USRDIR/EBOOT.BIN inside ISO.", "PlayStation 3", "PlayStation 3 ISO Image", ConsoleSystem::Ps3},
    {"PSP_GAME", "Resolved PSP_GAME/SYSDIR/EBOOT.BIN inside PSP UMD ISO.", "Resolved PSP_GAME/PARAM.SFO (",
     ") + SYSDIR/EBOOT.BIN inside UMD ISO.", "PSP UMD", "PSP ISO-9660 UMD Image", ConsoleSystem::Psp},
}};

RomMetadata make_metadata(ConsoleSystem system, std::string title, std::string game_id, std::string_view region,
                          std::string_view format, std::string layout, std::uint64_t file_size) {
    RomMetadata m;
    m.system = system;
    m.title = std::move(title);
    m.game_id = std::move(game_id);
    m.region = region;
    m.format = format;
    m.layout = std::move(layout);
    m.file_size_bytes = file_size;
    m.header_checksum_ok = true;
    // Holds for every caller, since each gets here after the volume descriptor has matched.
    m.detected_by_magic = true;
    return m;
}

}  // namespace

std::vector<IsoDirEntry> parse_directory_records(std::span<const std::uint8_t> extent) {
    const ByteWindow b(extent);
    const std::uint64_t end = b.size();
    std::vector<IsoDirEntry> entries;
    // The shortest record is 34 bytes: 33 fixed ones and a one-byte name.
    if (end <= 33) return entries;
    std::uint64_t p = 0;
    while (true) {
        const std::uint64_t length = *b.u8(p);
        if (length == 0) {
            // A zero length means padding, because a record does not cross a sector boundary. The
            // walk resumes at the next multiple of 2048, so from p = 1990 it goes on at 2048.
            p = (p / kUserDataBytes) * kUserDataBytes + kUserDataBytes;
            if (p >= end) break;
        } else {
            // A record that runs past the extent ends the walk, and the entries found before it
            // are kept.
            if (p + length > end) break;
            const std::uint64_t name_length = *b.u8(p + 32);
            if (length >= name_length + 33) {
                // A one-byte name 0 or 1 is the folder's own record or its parent's.
                const bool self_or_parent = name_length == 1 && *b.u8(p + 33) <= 1;
                if (!self_or_parent) {
                    const auto raw = b.slice(p + 33, name_length);
                    std::string name = tolvane::text::toValidUtf8(
                        std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
                    // Cuts off the version suffix, so "EBOOT.BIN;1" becomes "EBOOT.BIN" and
                    // lookups can use the plain name.
                    name = name.substr(0, name.find(';'));
                    const auto first_non_space = name.find_first_not_of(" \t\r\n\v\f");
                    const auto last_non_space = name.find_last_not_of(" \t\r\n\v\f");
                    name = first_non_space == std::string::npos
                               ? std::string()
                               : name.substr(first_non_space, last_non_space - first_non_space + 1);
                    // Block and size are stored in both byte orders, and these offsets pick the
                    // little-endian copies. Bit 1 of the flags byte marks a directory.
                    entries.push_back(IsoDirEntry{tolvane::text::asciiUppercased(name), *b.u32le(p + 2),
                                                  *b.u32le(p + 10), (*b.u8(p + 25) & 0x2) != 0});
                }
            }
            p += length;
        }
        // Goes on only with at least 34 bytes left, which lets the next turn read up to p + 33
        // unchecked.
        if (p >= end || end - p < 34) break;
    }
    return entries;
}

std::optional<std::pair<RomMetadata, std::string>> inspect_sony_iso_stream(const ReadOnlyFile& file,
                                                                           std::string_view name,
                                                                           std::uint64_t file_size,
                                                                           std::span<const std::uint8_t> header) {
    const ByteWindow b(header);
    const IsoSectorLayout* layout = nullptr;
    for (const IsoSectorLayout& candidate : kLayouts) {
        if (b.size() < candidate.least_header) continue;
        if (b.u8(candidate.descriptor_offset) == 1 && b.matches(candidate.descriptor_offset + 1, "CD001")) {
            layout = &candidate;
            break;
        }
    }
    if (!layout) return std::nullopt;
    const std::uint64_t d = layout->descriptor_offset;
    const std::string sys = b.clean_text(d + 8, 32);
    const std::string vol = b.clean_text(d + 40, 32);
    // The root directory record starts at d + 156, so its block and length, at 2 and 10 within a
    // record, fall at d + 158 and d + 166.
    const std::uint64_t root_block = *b.u32le(d + 158);
    const std::uint64_t root_length = *b.u32le(d + 166);
    if (root_block == 0 || root_length == 0) return std::nullopt;
    const auto root_extent = read_extent(file, *layout, file_size, root_block, root_length);
    if (!root_extent) return std::nullopt;
    const std::vector<IsoDirEntry> root = parse_directory_records(*root_extent);
    const std::string default_title = vol.empty() ? fallback_title_from_filename(name) : vol;

    for (const GameFolderCase& game : kGameFolders) {
        const IsoDirEntry* folder = find_entry(root, game.folder);
        if (!folder || !folder->is_dir) continue;
        std::string title = default_title;
        std::string game_id;
        std::string note(game.first_note);
        // The folder's presence already settles the system. If it or its PARAM.SFO cannot be read,
        // the default title, an empty game id and the first note remain.
        if (const auto folder_extent = read_extent(file, *layout, file_size, folder->lba, folder->size)) {
            const auto entries = parse_directory_records(*folder_extent);
            const IsoDirEntry* sfo_entry = find_entry(entries, "PARAM.SFO");
            if (sfo_entry && !sfo_entry->is_dir) {
                const auto sfo_bytes = read_extent(file, *layout, file_size, sfo_entry->lba, sfo_entry->size);
                const auto sfo = sfo_bytes ? parse_param_sfo(*sfo_bytes) : std::nullopt;
                if (sfo) {
                    if (!sfo->title.empty()) title = sfo->title;
                    if (!sfo->title_id.empty()) game_id = sfo->title_id;
                    note = std::string(game.sfo_note_prefix) + game_id + std::string(game.sfo_note_suffix);
                }
            }
        }
        return std::make_pair(
            make_metadata(game.system, std::move(title), std::move(game_id), game.region, game.format,
                          std::string(layout->label) + kLayoutSeparator + std::string(game.folder), file_size),
            std::move(note));
    }

    if (const IsoDirEntry* cnf = find_entry(root, "SYSTEM.CNF"); cnf && !cnf->is_dir) {
        // Caps the read at 4096 bytes, whatever size the directory entry claims.
        const auto bytes = read_extent(file, *layout, file_size, cnf->lba, std::min(cnf->size, kSystemCnfBytes));
        const auto boot = bytes ? parse_system_cnf(tolvane::text::toValidUtf8(
                                      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())))
                                : std::nullopt;
        if (boot) {
            const ConsoleSystem system = boot->boot2 ? ConsoleSystem::Ps2 : ConsoleSystem::Ps1;
            // A volume label that merely repeats the boot path is no title, so the file name is
            // used instead.
            const std::string title = vol.empty() || vol == boot->boot_path ? fallback_title_from_filename(name) : vol;
            std::string note = "Parsed ISO-9660 SYSTEM.CNF -> " + std::string(display_name(system)) + " loader `" +
                               boot->boot_path + "` ready.";
            return std::make_pair(
                make_metadata(system, title, boot->boot_path, boot->boot2 ? "PlayStation 2" : "PlayStation 1",
                              boot->boot2 ? "PlayStation 2 DVD/CD ISO" : "PlayStation 1 CD Image",
                              std::string(layout->label) + kLayoutSeparator + "BOOT: " + boot->boot_path, file_size),
                std::move(note));
        }
    }

    // Last resort, also reached when SYSTEM.CNF is absent or does not parse: the identifier must
    // name PlayStation, and the file size then chooses between PS2 and PS1.
    if (sys.find("PLAYSTATION") == std::string::npos) return std::nullopt;
    const ConsoleSystem system = file_size > 850000000 ? ConsoleSystem::Ps2 : ConsoleSystem::Ps1;
    return std::make_pair(
        make_metadata(system, default_title, vol, "PlayStation",
                      system == ConsoleSystem::Ps2 ? "PlayStation 2 DVD/CD ISO" : "PlayStation 1 CD Image",
                      std::string(layout->label), file_size),
        std::string(display_name(system)) + " ISO-9660 optical image ready.");
}

}  // namespace zentaris::formats
