/*
 * Works out which console a file belongs to from its name, leading bytes and full size.
 * identify_bytes asks the Nintendo detector, then the Sony one, and then `identify`, which tries
 * the remaining signatures and falls back to the extension; the first hit wins, so the order of
 * the tests is part of the result. DetectorInput carries the same view of the file through the
 * helpers. detect_xbox_redump_stream is a separate entry that reads from the open file, because
 * its signatures can lie hundreds of megabytes in.
 */
#include "emu/formats/FileIdentification.h"

#include <array>

#include "core/text/AsciiCase.h"
#include "core/text/Utf8.h"
#include "emu/formats/ByteWindow.h"
#include "emu/formats/DetectorInput.h"
#include "emu/formats/FormatText.h"
#include "emu/formats/NintendoDetector.h"
#include "emu/formats/SonyDetector.h"

namespace zentaris::formats {
namespace {

constexpr std::string_view kXboxMediaMagic = "MICROSOFT*XBOX*MEDIA";
// Bounds the cost of a search and ignores markers that appear later than the first 64 KiB.
constexpr std::uint64_t kSearchWindow = 65536;

// UTF-16 text up to the first zero unit, broken units replaced, white space trimmed.
std::string utf16_text(std::span<const std::uint8_t> bytes, bool big_endian, std::size_t max_units) {
    std::u16string units;
    // The condition on i + 1 drops an odd last byte. The limit counts UTF-16 units, so a character
    // outside the basic plane uses two of them.
    for (std::size_t i = 0; i + 1 < bytes.size() && units.size() < max_units; i += 2) {
        // Bytes 00 41 in big-endian and 41 00 in little-endian both become 0x0041, "A".
        const char16_t unit = big_endian ? static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1])
                                         : static_cast<char16_t>((bytes[i + 1] << 8) | bytes[i]);
        if (unit == 0) break;
        units.push_back(unit);
    }
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        // A high unit followed by a low one forms a single character: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. The extra step of `i` keeps the low unit from being
        // handled again.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            tolvane::text::appendUtf8(text, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form. This includes a high unit
            // whose partner was cut off by the unit limit.
            tolvane::text::appendUtf8(text, tolvane::text::kReplacementCharacter);
        } else {
            tolvane::text::appendUtf8(text, unit);
        }
    }
    // Trimming single bytes cannot damage a character, since the bytes of a multi-byte UTF-8
    // sequence are all 0x80 or above.
    const auto is_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && is_space(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && is_space(text[start])) ++start;
    return text.substr(start);
}

std::optional<std::uint64_t> search_window(const ByteWindow& b, std::string_view magic) {
    // The slice starts at 0, so the position found is also valid as an offset into the full
    // window.
    const ByteWindow window(b.slice(0, kSearchWindow));
    return window.find(magic);
}

RomMetadata xbox_executable(const DetectorInput& id) {
    const ByteWindow& b = id.b;
    // This length covers both header reads below, the last of which ends at 0x11C, so their
    // results can be dereferenced directly.
    if (b.size() >= 0x120) {
        const std::uint32_t base = *b.u32le(0x104);
        const std::uint32_t cert = *b.u32le(0x118);
        // Both values are memory addresses, and their difference is the position of the
        // certificate in the file: base 0x10000 and certificate 0x10178 give 0x178. A certificate
        // below the base would wrap the subtraction.
        if (cert >= base) {
            const std::uint64_t c = cert - base;
            // 0x5C is the end of the title field, 0xC plus 80 bytes, so the id at c + 8 is covered
            // too. `c` has 64 bits, so the sum cannot overflow.
            if (c + 0x5C <= b.size()) {
                std::string title = utf16_text(b.slice(c + 0xC, 80), false, 40);
                return id.make(ConsoleSystem::Xbox, std::move(title), upper_hex(*b.u32le(c + 8), 8), "Xbox",
                               "Original Xbox Executable (XBE)", "x86 XBE", true);
            }
        }
    }
    // Without a usable certificate the record still names the system; the empty title is replaced
    // by one made from the file name.
    return id.make(ConsoleSystem::Xbox, {}, "XBEH", "Xbox", "Original Xbox Executable (XBE)", "x86 XBE", true);
}

RomMetadata xbox360_executable(const DetectorInput& id) {
    const ByteWindow& b = id.b;
    std::string game_id = "XEX2";
    // The caller has checked for 24 bytes, which is exactly where this field ends. The cap of 64
    // keeps a damaged count from causing a long loop.
    const std::uint64_t count = std::min<std::uint64_t>(*b.u32be(0x14), 64);
    for (std::uint64_t i = 0; i < count; ++i) {
        // Entry i starts at 0x18 + 8 * i and ends here, so its key and its offset can both be read
        // after this check.
        if (0x20 + 8 * i > b.size()) break;
        // The explicit length is needed because the key starts with a zero byte. Without it the
        // view would be empty and match every entry.
        if (!b.matches(0x18 + 8 * i, std::string_view("\x00\x04\x00\x06", 4))) continue;
        const std::uint64_t off = *b.u32be(0x1C + 8 * i);
        // The id read below sits in the last four of these 16 bytes.
        if (off + 16 > b.size()) continue;
        const std::uint32_t title_id = *b.u32be(off + 0xC);
        if (title_id != 0) game_id = upper_hex(title_id, 8);
        // The first entry that can be read settles the search. If its id is 0, the game id remains
        // "XEX2".
        break;
    }
    return id.make(ConsoleSystem::Xbox360, {}, game_id, "Xbox 360", "Xbox 360 Executable (XEX2)", "PowerPC Xenon XEX2",
                   true);
}

RomMetadata xbox360_package(const DetectorInput& id) {
    const ByteWindow& b = id.b;
    const std::string magic = b.clean_text(0, 4);
    // `identify` calls this only with at least 0x450 bytes, so end - 0x411 cannot go below zero.
    // The field is 0x80 bytes long, 64 units; with exactly 0x450 bytes, 63 remain and yield at
    // most 31 units.
    const std::uint64_t end = std::min<std::uint64_t>(b.size(), 0x491);
    std::string title = utf16_text(b.slice(0x411, end - 0x411), true, 64);
    return id.make(ConsoleSystem::Xbox360, std::move(title), upper_hex(*b.u32be(0x360), 8), "Xbox 360",
                   "Xbox 360 GOD / STFS Package (" + magic + ")", "STFS " + magic, true);
}

// Relies on the caller's check for 500 bytes (0x1F4), since the last field read here ends at
// 0x1F3. The title at 0x150 is preferred and the one at 0x120 is used when it is blank. The
// checksum is passed as absent because none is computed.
RomMetadata genesis(const DetectorInput& id) {
    const ByteWindow& b = id.b;
    const std::string console = b.clean_text(0x100, 16);
    // Both systems share this header layout, so only the console name separates them.
    const bool is32x = console.find("32X") != std::string::npos;
    std::string title = b.clean_text(0x150, 48);
    if (title.empty()) title = b.clean_text(0x120, 48);
    std::string region = b.clean_text(0x1F0, 3);
    if (region.empty()) region = "World";
    return id.make(is32x ? ConsoleSystem::Sega32x : ConsoleSystem::Genesis, std::move(title), b.clean_text(0x180, 14),
                   std::move(region), is32x ? "Sega 32X Cartridge" : "Sega Genesis / Mega Drive Cartridge", console,
                   std::nullopt);
}

std::optional<RomMetadata> master_system(const DetectorInput& id) {
    const ByteWindow& b = id.b;
    // The 16-byte header may end at 32, 16 or 8 KiB; the highest position is tried first and the
    // first match decides.
    for (const std::uint64_t base : {0x7FF0u, 0x3FF0u, 0x1FF0u}) {
        if (b.size() < base + 0x10 || !b.matches(base, "TMR SEGA")) continue;
        const std::uint8_t region_nibble = *b.u8(base + 0xF);
        // The upper four bits of the byte decide, with 5 to 7 meaning Game Gear: 0x6C qualifies,
        // 0x4C does not. The extension "gg" overrides the byte.
        const bool game_gear = id.extension == "gg" || (region_nibble >= 0x50 && region_nibble <= 0x7F);
        return id.make(game_gear ? ConsoleSystem::Gg : ConsoleSystem::Sms, {},
                       "TMR-" + upper_hex(*b.u8(base + 0xC), 2) + upper_hex(*b.u8(base + 0xD), 2),
                       game_gear ? "Game Gear" : "Master System",
                       game_gear ? "Sega Game Gear Cartridge" : "Sega Master System Cartridge",
                       "TMR SEGA @ 0x" + upper_hex(base), true);
    }
    return std::nullopt;
}

ConsoleSystem system_by_extension(const DetectorInput& id) {
    struct Row {
        std::initializer_list<std::string_view> extensions;
        ConsoleSystem system;
    };
    static const Row rows[] = {
        {{"cue", "m3u"}, ConsoleSystem::Ps1},
        {{"sfb"}, ConsoleSystem::Ps3},
        {{"elf", "self"}, ConsoleSystem::Ps5},
        {{"cso", "pbp"}, ConsoleSystem::Psp},
        {{"vpk"}, ConsoleSystem::PsVita},
        {{"nes", "unf"}, ConsoleSystem::Nes},
        {{"sfc", "smc"}, ConsoleSystem::Snes},
        {{"z64", "v64", "n64"}, ConsoleSystem::N64},
        {{"gcm", "rvz", "gcz", "ciso"}, ConsoleSystem::GameCube},
        {{"wad", "wbfs"}, ConsoleSystem::Wii},
        {{"wud", "wux", "rpx", "wua", "wuhb"}, ConsoleSystem::WiiU},
        {{"xci", "nsp", "nsz", "xcz", "nro", "nso"}, ConsoleSystem::Switch},
        {{"gb"}, ConsoleSystem::Gb},
        {{"gbc"}, ConsoleSystem::Gbc},
        {{"gba"}, ConsoleSystem::Gba},
        {{"nds", "dsi"}, ConsoleSystem::Nds},
        {{"3ds", "cci", "cia", "cxi", "3dsx"}, ConsoleSystem::N3ds},
        {{"xbe", "xiso"}, ConsoleSystem::Xbox},
        {{"xex"}, ConsoleSystem::Xbox360},
        {{"sms"}, ConsoleSystem::Sms},
        {{"gg"}, ConsoleSystem::Gg},
        {{"md", "gen", "smd"}, ConsoleSystem::Genesis},
        {{"32x"}, ConsoleSystem::Sega32x},
        {{"gdi", "cdi"}, ConsoleSystem::Dreamcast},
        {{"a26"}, ConsoleSystem::Atari2600},
        {{"pce"}, ConsoleSystem::Pce},
        {{"neo"}, ConsoleSystem::NeoGeo},
        {{"zip", "7z"}, ConsoleSystem::Arcade},
    };
    // A disc image in this container may belong to either system, so the full file size decides:
    // 700,000,000 bytes means `Ps1`, and so does exactly 800,000,000.
    if (id.extension == "chd") return id.file_size > 800000000 ? ConsoleSystem::Ps2 : ConsoleSystem::Ps1;
    if (id.extension == "pkg" || id.extension == "pfs" || id.extension == "ffpkg" || id.extension == "ffpfsc") {
        // The name is upper-cased first, so "ppsa01234.pkg" is recognised as well.
        return tolvane::text::asciiUppercased(id.name).find("PPSA") != std::string::npos ? ConsoleSystem::Ps5
                                                                                         : ConsoleSystem::Ps4;
    }
    // No extension occurs in two rows, so their order has no effect. One that is absent, such as
    // "iso", ends as `Unknown`.
    for (const Row& row : rows) {
        for (const std::string_view extension : row.extensions) {
            if (extension == id.extension) return row.system;
        }
    }
    return ConsoleSystem::Unknown;
}

RomMetadata by_extension(const DetectorInput& id) {
    const std::string format =
        id.extension.empty() ? std::string("Binary") : "." + tolvane::text::asciiUppercased(id.extension);
    // The final false records that no signature backs this answer. The format is the extension
    // itself, ".ISO" for "iso", or "Binary" when there is none.
    return id.make(system_by_extension(id), {}, {}, "Unknown", format, "Extension heuristic", std::nullopt, false);
}

RomMetadata identify(const DetectorInput& id) {
    const ByteWindow& b = id.b;
    const std::uint64_t n = b.size();
    // 0x10014 is the position plus the 20 characters of the magic. A caller that passes fewer
    // leading bytes cannot get this match.
    if (n >= 0x10014 && b.matches(0x10000, kXboxMediaMagic)) {
        return id.make(ConsoleSystem::Xbox, {}, "XISO", "Xbox", "Original Xbox XISO Image", "XDVDFS (0x10000)", true);
    }
    if (n >= 4) {
        if (b.starts_with("XBEH")) return xbox_executable(id);
        if (n >= 24 && (b.starts_with("XEX2") || b.starts_with("XEX1"))) return xbox360_executable(id);
        // The length test is what xbox360_package relies on for its fixed offsets.
        if (n >= 0x450 && (b.starts_with("CON ") || b.starts_with("PIRS") || b.starts_with("LIVE"))) {
            return xbox360_package(id);
        }
        if (n >= 15) {
            // The marker is searched for and not expected at 0, so an image with extra bytes in
            // front is found too. The fields are counted from the marker: found at 16, the title
            // is read at 0x90. A field beyond the window is passed as empty.
            if (const auto p = search_window(b, "SEGA SEGAKATANA")) {
                return id.make(ConsoleSystem::Dreamcast, n >= *p + 0xA0 ? b.clean_text(*p + 0x80, 32) : std::string(),
                               n >= *p + 0x50 ? b.clean_text(*p + 0x40, 10) : std::string(), "Dreamcast",
                               "Sega Dreamcast GD-ROM / Image", "IP.BIN (SEGAKATANA)", true);
            }
            if (const auto p = search_window(b, "SEGA SEGASATURN")) {
                return id.make(ConsoleSystem::Saturn, n >= *p + 0x80 ? b.clean_text(*p + 0x60, 32) : std::string(),
                               n >= *p + 0x30 ? b.clean_text(*p + 0x20, 10) : std::string(), "Saturn",
                               "Sega Saturn Disc Image", "IP.BIN (SEGASATURN)", true);
            }
        }
        // Has to come before the cartridge test, which would claim a disc image whose text at
        // 0x100 also starts with "SEGA".
        if (n >= 14 && search_window(b, "SEGADISCSYSTEM")) {
            return id.make(ConsoleSystem::SegaCd, {}, {}, "Sega CD", "Sega CD / Mega-CD Image", "SEGADISCSYSTEM", true);
        }
        if (n >= 500) {
            const std::string console = b.clean_text(0x100, 16);
            if (console.size() >= 4 && console.starts_with("SEGA")) return genesis(id);
            if (auto cartridge = master_system(id)) return *cartridge;
        }
    }
    // Decided by the extension alone, whatever the size, and only after the signatures above have
    // failed.
    if (id.extension == "ch8" || id.extension == "sc8") {
        return id.make(ConsoleSystem::Chip8, {}, "CHIP8", "Universal", "CHIP-8 Program", "4 KB VM (0x200 load)", true);
    }
    return by_extension(id);
}

}  // namespace

// Looks at the last path component only, ignoring trailing slashes: "roms/Game.SFC" gives "sfc"
// and "a.tar.gz" gives "gz". A name whose only dot comes first, such as ".hidden", has no
// extension.
std::string lower_extension(std::string_view name) {
    std::string_view last = name;
    while (!last.empty() && last.back() == '/') last.remove_suffix(1);
    const std::size_t slash = last.rfind('/');
    if (slash != std::string_view::npos) last = last.substr(slash + 1);
    const std::size_t dot = last.rfind('.');
    // In ".." the last dot is at position 1, so the test for 0 does not cover it.
    if (dot == std::string_view::npos || dot == 0 || last == "..") return {};
    const std::string_view extension = last.substr(dot + 1);
    // The extension ends up in output text such as the JSON of archive_info_json, so broken UTF-8
    // is dropped.
    if (!tolvane::text::isValidUtf8(extension)) return {};
    return tolvane::text::asciiLowercased(extension);
}

RomMetadata identify_bytes(std::string_view name, std::span<const std::uint8_t> bytes, std::uint64_t file_size) {
    const std::string extension = lower_extension(name);
    if (auto nintendo = detect_nintendo(name, extension, bytes, file_size)) return *nintendo;
    if (auto sony = detect_sony(name, extension, bytes, file_size)) return *sony;
    // DetectorInput keeps a reference to this window and views of the name and extension, so all
    // three must live until `identify` returns.
    const ByteWindow window(bytes);
    return identify(DetectorInput{name, extension, window, file_size});
}

std::optional<RomMetadata> detect_xbox_redump_stream(const ReadOnlyFile& file, std::string_view name,
                                                     std::uint64_t file_size) {
    struct Probe {
        std::uint64_t offset;
        ConsoleSystem system;
        std::string_view format;
        std::string_view layout;
    };
    // The offsets must stay in ascending order, because the loop gives up at the first one the
    // file is too short for.
    static constexpr std::array<Probe, 5> probes = {{
        {0x1FB20, ConsoleSystem::Xbox, "Original Xbox XISO (0x1FB20)", "XDVDFS (0x1FB20)"},
        {0x30600, ConsoleSystem::Xbox360, "Xbox 360 XISO (0x30600)", "XDVDFS (0x30600)"},
        {0x2090000, ConsoleSystem::Xbox360, "Xbox 360 XGD3 ISO", "XDVDFS (0x02090000)"},
        {0xFDA0000, ConsoleSystem::Xbox360, "Xbox 360 XGD2 Redump ISO", "XDVDFS (0x0FDA0000)"},
        {0x18310000, ConsoleSystem::Xbox, "Original Xbox Redump ISO", "XDVDFS (0x18310000)"},
    }};
    for (const Probe& probe : probes) {
        if (file_size < probe.offset + kXboxMediaMagic.size()) return std::nullopt;
        const auto bytes = file.read_at(probe.offset, kXboxMediaMagic.size());
        // A failed or short read only rules out this position, and the next one is still tried.
        if (!bytes || !ByteWindow(*bytes).starts_with(kXboxMediaMagic) || bytes->size() != kXboxMediaMagic.size())
            continue;
        const bool is360 = probe.system == ConsoleSystem::Xbox360;
        // Filled in directly, since there is no window of leading bytes here from which to build a
        // DetectorInput.
        RomMetadata m;
        m.system = probe.system;
        m.title = fallback_title_from_filename(name);
        m.game_id = is360 ? "XGD" : "XISO";
        m.region = is360 ? "Xbox 360" : "Xbox";
        m.format = probe.format;
        m.layout = probe.layout;
        m.file_size_bytes = file_size;
        m.header_checksum_ok = true;
        m.detected_by_magic = true;
        return m;
    }
    return std::nullopt;
}

}  // namespace zentaris::formats
