/*
 * Recognises Nintendo games from their leading bytes and fills in the metadata that the header
 * offers. detect runs a fixed chain of checks in which the first match wins: distinct signatures
 * come first, and handheld_tail, which leans on the extension and on scoring, comes last. The size
 * checks in detect are what allow the format functions to dereference header bytes without testing
 * them again, so a function moved in the chain needs its guard moved with it. Two entry points
 * stand apart from the chain: one reads a signature at the end of a file, the other takes names
 * and an id out of XML text.
 */
#include "emu/formats/NintendoDetector.h"

#include <algorithm>
#include <array>

#include "core/text/AsciiCase.h"
#include "emu/formats/ByteWindow.h"
#include "emu/formats/DetectorInput.h"
#include "emu/formats/FormatText.h"

namespace zentaris::formats {
namespace {

// Compared in full with the 48 bytes from 0x104; a single differing byte keeps an image from being
// taken for a Game Boy cartridge.
constexpr std::array<std::uint8_t, 48> kGameBoyLogo = {
    0xCE, 0xED, 0x66, 0x66, 0xCC, 0x0D, 0x00, 0x0B, 0x03, 0x73, 0x00, 0x83, 0x00, 0x0C, 0x00, 0x0D,
    0x00, 0x08, 0x11, 0x1F, 0x88, 0x89, 0x00, 0x0E, 0xDC, 0xCC, 0x6E, 0xE6, 0xDD, 0xDD, 0xD9, 0x99,
    0xBB, 0xBB, 0x67, 0x63, 0x6E, 0x0E, 0xEC, 0xCC, 0xDD, 0xDC, 0x99, 0x9F, 0xBB, 0xB9, 0x33, 0x3E,
};

const std::string kMiddleDot = "\u00B7";

RomMetadata wii_u_compressed(const DetectorInput& d) {
    return d.make(ConsoleSystem::WiiU, {}, {}, "Wii U", "Wii U Compressed Disc (WUX)", "WUX0", true);
}

RomMetadata nes(const DetectorInput& d) {
    const ByteWindow& b = d.b;
    const std::uint8_t flags6 = b.u8(6).value_or(0);
    const std::uint8_t flags7 = b.u8(7).value_or(0);
    // The mapper's low four bits are the high half of byte 6, its high four bits the high half of
    // byte 7: 0x41 and 0x10 give mapper 0x14, that is 20, with vertical mirroring from bit 0 of
    // byte 6.
    const unsigned mapper = static_cast<unsigned>((flags6 >> 4) | (flags7 & 0xF0));
    // The header counts PRG in units of 16 KB and CHR in units of 8 KB, so a 2 in byte 4 is shown
    // as 32 KB.
    const std::uint64_t prg = std::uint64_t{b.u8(4).value_or(0)} * 16;
    const std::uint64_t chr = std::uint64_t{b.u8(5).value_or(0)} * 8;
    const std::string mirroring = (flags6 & 1) ? "Vertical" : "Horizontal";
    const std::string layout = "Mapper " + decimal(mapper) + " " + kMiddleDot + " PRG " + decimal(prg) + " KB " +
                               kMiddleDot + " CHR " + decimal(chr) + " KB " + kMiddleDot + " " + mirroring;
    return d.make(ConsoleSystem::Nes, {}, "INES-M" + decimal(mapper), "NTSC / Multi",
                  (flags7 & 0x0C) == 0x08 ? "NES 2.0" : "iNES", layout, true);
}

std::string product_code3ds(const ByteWindow& b, bool ncsd) {
    if (!ncsd) return b.size() >= 0x160 ? b.clean_text(0x150, 16) : std::string();
    // The caller vouches for 0x120 bytes only, and the partition offset read below ends at 0x124.
    if (b.size() < 0x124) return {};
    // Offsets count in units of 512 bytes, enlarged by the exponent at 0x18E when the window
    // reaches that far. The cap of 12 keeps the shift at 21 or less, so a shifted 32-bit offset
    // fits into 64 bits. With exponent 0, offset 0x20 becomes 0x4000 and the product code is read
    // at 0x4150.
    const unsigned shift = b.size() > 0x18E ? 9u + std::min<unsigned>(*b.u8(0x18E), 12u) : 9u;
    const std::uint64_t offset = std::uint64_t{*b.u32le(0x120)} << shift;
    const auto end = checked_add(offset, 0x160);
    // The first partition must lie in the window up to the end of its product code and carry its
    // own NCCH mark; otherwise the code stays empty, but the file still counts as a 3DS image.
    if (!end || *end > b.size() || !b.matches(offset + 0x100, "NCCH")) return {};
    return b.clean_text(offset + 0x150, 16);
}

bool is_nkit(const DetectorInput& d) {
    if (d.b.size() >= 0x204 && d.b.matches(0x200, "NKIT")) return true;
    // The second dot requires a further extension: "Game.NKit.iso" matches, "game.nkit" does not.
    return tolvane::text::asciiLowercased(d.name).find(".nkit.") != std::string::npos;
}

RomMetadata disc_container(const DetectorInput& d, ConsoleSystem system, std::string title, std::string game_id,
                           std::string format, std::string layout) {
    // Worked out first, because the call below moves game_id away.
    std::string region = nintendo_disc_region(game_id);
    return d.make(system, std::move(title), std::move(game_id), std::move(region), std::move(format), std::move(layout),
                  true);
}

// Expects at least 96 bytes, which just covers the plain disc title at 0x20 to 0x5F and the RVZ or
// WIA game id at 0x58 to 0x5D. Fields further out have their own size checks.
std::optional<RomMetadata> wii_or_game_cube(const DetectorInput& d) {
    const ByteWindow& b = d.b;
    if (b.starts_with("WIA\x01") || b.starts_with("RVZ\x01")) {
        const bool rvz = b.starts_with("RVZ");
        // The disc type is the word at 0x48; the word after it is the compression method, which must not
        // turn a compressed GameCube image into a Wii one.
        const bool wii = b.u32be(0x48) == 2u;
        std::string title = b.size() >= 0xB8 ? b.clean_text(0x78, 64) : std::string();
        return disc_container(d, wii ? ConsoleSystem::Wii : ConsoleSystem::GameCube, std::move(title),
                              b.clean_text(0x58, 6), rvz ? "Dolphin RVZ Archive" : "Dolphin WIA Archive",
                              rvz ? "RVZ v1" : "WIA v1");
    }
    if (b.starts_with("WBFS")) {
        // The disc header sits at 0x200 in this container, so id and title are at their plain disc
        // offsets 0 and 0x20 plus 0x200, and the title ends at 0x260. A shorter window still
        // identifies the file, without either text.
        const bool full = b.size() >= 0x260;
        return disc_container(d, ConsoleSystem::Wii, full ? b.clean_text(0x220, 64) : std::string(),
                              full ? b.clean_text(0x200, 6) : std::string(), "Wii WBFS Image", "WBFS");
    }
    const bool wii = b.matches(0x18, "\x5D\x1C\x9E\xA3");
    const bool game_cube = !wii && b.matches(0x1C, "\xC2\x33\x9F\x3D");
    if (!wii && !game_cube) return std::nullopt;
    const bool nkit = is_nkit(d);
    if (wii) {
        return disc_container(d, ConsoleSystem::Wii, b.clean_text(0x20, 64), b.clean_text(0, 6),
                              nkit ? "Wii NKit Optical Disc (.nkit.iso)" : "Wii Optical Disc (ISO)",
                              nkit ? "Wii Magic 0x5D1C9EA3 " + kMiddleDot + " NKit" : "Wii Magic 0x5D1C9EA3");
    }
    return disc_container(d, ConsoleSystem::GameCube, b.clean_text(0x20, 64), b.clean_text(0, 6),
                          nkit ? "GameCube NKit Optical Disc (.nkit.iso)" : "GameCube Optical Disc (GCM/ISO)",
                          nkit ? "GC Magic 0xC2339F3D " + kMiddleDot + " NKit" : "GC Magic 0xC2339F3D");
}

// Brings a copy of the first 64 bytes into big-endian order, so that one set of offsets serves all
// three dump formats. The caller must have checked for 64 bytes, as copy_n does not.
std::optional<RomMetadata> nintendo64(const DetectorInput& d) {
    const ByteWindow& b = d.b;
    std::array<std::uint8_t, 64> header{};
    std::copy_n(b.bytes().begin(), header.size(), header.begin());
    std::string layout;
    if (b.starts_with("\x80\x37\x12\x40")) {
        layout = "Big-Endian (.z64)";
    } else if (b.starts_with("\x37\x80\x40\x12")) {
        layout = "Byte-Swapped (.v64)";
        // Swapping the bytes of each pair turns 37 80 40 12 into 80 37 12 40.
        for (std::size_t i = 0; i < header.size(); i += 2) std::swap(header[i], header[i + 1]);
    } else if (b.starts_with("\x40\x12\x37\x80")) {
        layout = "Little-Endian (.n64)";
        // Reversing each group of four turns 40 12 37 80 into 80 37 12 40.
        for (std::size_t i = 0; i < header.size(); i += 4) {
            std::swap(header[i], header[i + 3]);
            std::swap(header[i + 1], header[i + 2]);
        }
    } else {
        return std::nullopt;
    }
    const ByteWindow converted(header);
    std::string region;
    // This is the last of the four id characters taken from 0x3B, read from the converted copy; in
    // the file itself it may stand at another offset.
    switch (header[0x3E]) {
    case 'D':
    case 'F':
    case 'I':
    case 'P':
    case 'S': region = "Europe (PAL)"; break;
    case 'E': region = "North America (NTSC-U)"; break;
    case 'J': region = "Japan (NTSC-J)"; break;
    default: region = "Multi / Unknown"; break;
    }
    return d.make(ConsoleSystem::N64, converted.clean_text(0x20, 20), converted.clean_text(0x3B, 4), region,
                  "Nintendo 64 Cartridge", layout, true);
}

std::string_view game_boy_controller(std::uint8_t type) {
    if (type == 0) return "ROM ONLY";
    if (type >= 1 && type <= 3) return "MBC1";
    if (type == 5 || type == 6) return "MBC2";
    if (type >= 0x0F && type <= 0x13) return "MBC3";
    if (type >= 0x19 && type <= 0x1E) return "MBC5";
    return "Custom MBC";
}

RomMetadata game_boy(const DetectorInput& d) {
    const ByteWindow& b = d.b;
    // The mask ignores bit 6, so 0x80 and 0xC0 both mark a colour cartridge. Its title is cut to
    // 11 bytes, ending at 0x13E, well before this flag, which lies inside the 16-byte title area
    // of the older layout.
    const bool colour = (*b.u8(0x143) & 0xBF) == 0x80;
    const std::uint8_t type = *b.u8(0x147);
    std::uint8_t x = 0;
    // The header checksum wraps at eight bits on purpose: 25 zero bytes would give 0 - 25, that is
    // 0xE7. A mismatch with 0x14D is reported in the metadata and does not reject the file, since
    // the logo has already matched.
    for (std::uint64_t i = 0x134; i <= 0x14C; ++i) x = static_cast<std::uint8_t>(x - *b.u8(i) - 1);
    return d.make(colour ? ConsoleSystem::Gbc : ConsoleSystem::Gb, b.clean_text(0x134, colour ? 11 : 16),
                  "GB-" + upper_hex(type, 2), *b.u8(0x14A) == 0 ? "Japan" : "Overseas / World",
                  colour ? "Game Boy Color Cartridge" : "Game Boy Cartridge",
                  std::string(game_boy_controller(type)) + " (0x" + upper_hex(type, 2) + ")", x == *b.u8(0x14D));
}

RomMetadata game_boy_advance(const DetectorInput& d) {
    const ByteWindow& b = d.b;
    std::uint8_t x = 0;
    // Subtracts the bytes 0xA0 to 0xBC and then 0x19, modulo 256; if they were all zero, the byte
    // at 0xBD would have to be 0xE7. As for the Game Boy, a mismatch is only reported.
    // handheld_tail guarantees the 0xC0 bytes needed here.
    for (std::uint64_t i = 0xA0; i <= 0xBC; ++i) x = static_cast<std::uint8_t>(x - *b.u8(i));
    x = static_cast<std::uint8_t>(x - 0x19);
    std::string game_id = b.clean_text(0xAC, 4);
    std::string region = nintendo_disc_region(game_id);
    return d.make(ConsoleSystem::Gba, b.clean_text(0xA0, 12), std::move(game_id), std::move(region),
                  "Game Boy Advance Cartridge", "ARM7TDMI Cartridge", x == *b.u8(0xBD));
}

RomMetadata nintendo_ds(const DetectorInput& d) {
    std::string game_id = d.b.clean_text(0x0C, 4);
    std::string region = nintendo_disc_region(game_id);
    return d.make(ConsoleSystem::Nds, d.b.clean_text(0, 12), std::move(game_id), std::move(region),
                  "Nintendo DS Cartridge", "ARM9 + ARM7 Dual-CPU", std::nullopt);
}

// This header has no signature, so the extension is required and the two possible header places
// are scored against each other.
std::optional<RomMetadata> super_nintendo(const DetectorInput& d) {
    if (d.extension != "sfc" && d.extension != "smc") return std::nullopt;
    const ByteWindow& b = d.b;
    // A window length that leaves 512 bytes over after whole kilobytes is taken to start with a
    // 512-byte prefix, and every offset moves up by that much.
    const std::uint64_t base = b.size() % 1024 == 512 ? 512 : 0;
    const auto score = [&](std::uint64_t h) {
        int points = 0;
        // Checksum and complement must be bitwise opposites, as 0x1234 and 0xEDCB are. This
        // outweighs the 4 points for a title of 21 printable characters.
        if ((*b.u16le(h + 0x1C) ^ *b.u16le(h + 0x1E)) == 0xFFFF) points += 8;
        bool printable = true;
        for (std::uint64_t i = h; i <= h + 0x14; ++i) printable = printable && *b.u8(i) >= 0x20 && *b.u8(i) <= 0x7E;
        if (printable) points += 4;
        return points;
    };
    const bool has_lo = b.size() >= base + 0x7FF0;
    const bool has_hi = b.size() >= base + 0xFFF0;
    if (!has_lo && !has_hi) return std::nullopt;
    const int lo_score = has_lo ? score(base + 0x7FC0) : -1;
    const int hi_score = has_hi ? score(base + 0xFFC0) : -1;
    // HiROM needs a strictly higher score, so a tie goes to LoROM: 12 against 4 picks HiROM, 4
    // against 4 does not.
    const bool hi_wins = has_hi && (!has_lo || hi_score > lo_score);
    const std::uint64_t h = hi_wins ? base + 0xFFC0 : base + 0x7FC0;
    // Either sign alone is enough, a printable title or a matching checksum pair; with neither the
    // file is refused.
    if ((hi_wins ? hi_score : lo_score) < 4) return std::nullopt;
    const bool checksum_ok = (*b.u16le(h + 0x1C) ^ *b.u16le(h + 0x1E)) == 0xFFFF;
    return d.make(ConsoleSystem::Snes, b.clean_text(h, 21), "SNES-" + upper_hex(*b.u16le(h + 0x1E), 4),
                  *b.u8(h + 0x19) == 0 ? "Japan" : "North America / Europe", "Super Nintendo Cartridge",
                  hi_wins ? "HiROM" : "LoROM", checksum_ok);
}

std::optional<RomMetadata> handheld_tail(const DetectorInput& d) {
    const ByteWindow& b = d.b;
    const bool three_letters = d.extension.size() == 3;
    // DS names skip the Game Boy Advance test, and so do windows under 0xC0 bytes, which could not
    // supply all the bytes that its checksum reads.
    const bool straight_to_ds = d.extension == "nds" || d.extension == "dsi" || b.size() < 0xC0;
    if (!straight_to_ds && b.u8(0xB2) == 0x96) {
        // The fixed byte at 0xB2 is weak evidence by itself, so the top byte of an ARM branch at
        // the entry point, or the extension, has to confirm it.
        if (b.u8(3) == 0xEA || d.extension == "gba") return game_boy_advance(d);
    }
    if (!three_letters) return std::nullopt;
    if (b.size() >= 0x160 && (d.extension == "nds" || d.extension == "dsi") && b.u8(0xC0) == 0x24 &&
        b.u8(0xC1) == 0xFF) {
        return nintendo_ds(d);
    }
    // A DS name whose bytes did not match also ends up here and is turned away by the extension
    // test.
    return super_nintendo(d);
}

std::optional<RomMetadata> detect(const DetectorInput& d) {
    const ByteWindow& b = d.b;
    // Keeps the fixed reads below within the window. For so short an input handheld_tail finds
    // nothing, so WUX0 is the one format recognised here.
    if (b.size() < 16) {
        if (b.size() >= 8 && b.starts_with("WUX0")) return wii_u_compressed(d);
        return handheld_tail(d);
    }
    if (b.starts_with("NES\x1A")) return nes(d);
    if (b.size() >= 0x104 && b.matches(0x100, "HEAD")) {
        return d.make(ConsoleSystem::Switch, {}, {}, "Region-Free", "Switch Game Card (XCI)", "XCI Cartridge Image",
                      std::nullopt);
    }
    // The signature names a general container, so the extension must agree before the file counts
    // as a submission package.
    if (b.starts_with("PFS0") && (d.extension == "nsp" || d.extension == "nsz" || d.extension == "pfs0")) {
        return d.make(ConsoleSystem::Switch, {}, {}, "Region-Free", "Switch Submission Package (NSP)",
                      "PFS0 Partition (" + decimal(*b.u32le(4)) + " entries)", std::nullopt);
    }
    if (b.size() >= 32) {
        if (b.matches(0x10, "NRO0")) {
            return d.make(ConsoleSystem::Switch, {}, "NRO0", "Region-Free", "Switch Homebrew (NRO)",
                          "ARM64 Relocatable Object", true);
        }
        if (b.starts_with("NSO0")) {
            return d.make(ConsoleSystem::Switch, {}, "NSO0", "Region-Free", "Switch Executable (NSO0)",
                          "ARM64 Switch Object", true);
        }
        if (b.size() >= 0x120 && (b.matches(0x100, "NCCH") || b.matches(0x100, "NCSD"))) {
            const bool ncsd = b.matches(0x100, "NCSD");
            const std::string label = ncsd ? "NCSD" : "NCCH";
            return d.make(ConsoleSystem::N3ds, {}, product_code3ds(b, ncsd), "3DS", "Nintendo 3DS (" + label + ")",
                          label, std::nullopt);
        }
        if (b.starts_with("3DSX")) {
            return d.make(ConsoleSystem::N3ds, {}, "3DSX", "3DS", "Nintendo 3DS Homebrew Executable (3DSX)", "3DSX",
                          true);
        }
        // The opening word is just a header size, too common a value to be trusted without the
        // extension.
        if (d.extension == "cia" && b.u32le(0) == 0x2020u) {
            return d.make(ConsoleSystem::N3ds, {}, "3DS-CIA", "3DS", "Nintendo 3DS Installable Archive (CIA)",
                          "CIA 0x2020", true);
        }
    }
    if (b.starts_with("WUP-")) {
        return d.make(ConsoleSystem::WiiU, {}, b.clean_text(0, 10), "Wii U", "Wii U Disc Image (WUD)",
                      "WUP Optical Disc", true);
    }
    if (b.starts_with("WUX0")) return wii_u_compressed(d);
    // The literal is split after \x7F because a hex escape takes in every hex digit that follows
    // and would swallow the E.
    if (b.starts_with(std::string_view("\x7F"
                                       "ELF\x01\x02\x01\xCA\xFE",
                                       9))) {
        return d.make(ConsoleSystem::WiiU, {}, "WIIU-RPX", "Wii U", "Wii U Executable (RPX)", "PowerPC Espresso RPX",
                      true);
    }
    // Stored little-endian, so the file begins with 01 C0 0B B1. In the next word 1 means Wii, and
    // any other value is shown as GameCube.
    if (b.u32le(0) == 0xB10BC001u) {
        const bool wii = b.u32le(4) == 1u;
        return d.make(wii ? ConsoleSystem::Wii : ConsoleSystem::GameCube, {}, "GCZ", wii ? "Wii" : "GameCube",
                      "Dolphin Compressed Image (GCZ)", "GCZ Block Archive", true);
    }
    if (b.size() >= 96) {
        if (auto disc = wii_or_game_cube(d)) return disc;
    }
    if (b.size() >= 64) {
        if (auto cartridge = nintendo64(d)) return cartridge;
    }
    // The logo ends at 0x133, but 0x150 bytes are asked for because game_boy dereferences header
    // bytes up to 0x14D.
    if (b.size() >= 0x150 && std::equal(kGameBoyLogo.begin(), kGameBoyLogo.end(), b.bytes().begin() + 0x104)) {
        return game_boy(d);
    }
    return handheld_tail(d);
}

// The text of the first element named `tag`, with line breaks and runs of white space collapsed and "&amp;"
// decoded.
std::optional<std::string> tag_value(std::string_view xml, std::string_view tag) {
    // The bracket is left open so that a tag with attributes is found too; the text starts after
    // the next '>'.
    const std::string open = "<" + std::string(tag);
    const std::size_t start = xml.find(open);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t close = xml.find('>', start + open.size());
    if (close == std::string_view::npos) return std::nullopt;
    const std::string closing = "</" + std::string(tag) + ">";
    const std::size_t end = xml.find(closing, close + 1);
    if (end == std::string_view::npos) return std::nullopt;
    std::string raw(xml.substr(close + 1, end - close - 1));
    for (char& c : raw) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    std::string decoded;
    // One pass decodes each entity once: "&amp;amp;" becomes "&amp;" and is not decoded further.
    for (std::size_t i = 0; i < raw.size();) {
        if (raw.compare(i, 5, "&amp;") == 0) {
            decoded += '&';
            i += 5;
        } else {
            decoded += raw[i++];
        }
    }
    std::string joined;
    std::size_t i = 0;
    // Copies word by word with single spaces between, so "  A \t B " becomes "A B". Line breaks
    // are already spaces by now and need no test.
    while (i < decoded.size()) {
        while (i < decoded.size() &&
               (decoded[i] == ' ' || decoded[i] == '\t' || decoded[i] == '\v' || decoded[i] == '\f'))
            ++i;
        const std::size_t word_start = i;
        while (i < decoded.size() &&
               !(decoded[i] == ' ' || decoded[i] == '\t' || decoded[i] == '\v' || decoded[i] == '\f'))
            ++i;
        // White space at the end leaves an empty last word, which must not add a space.
        if (i > word_start) {
            if (!joined.empty()) joined += ' ';
            joined.append(decoded, word_start, i - word_start);
        }
    }
    // A blank element counts as missing, which lets the caller turn to another tag.
    if (joined.empty()) return std::nullopt;
    return joined;
}

}  // namespace

// The extension is compared with lower-case literals that have no dot, so it must be passed in
// that form.
std::optional<RomMetadata> detect_nintendo(std::string_view name, std::string_view extension,
                                           std::span<const std::uint8_t> bytes, std::uint64_t file_size) {
    const ByteWindow window(bytes);
    return detect(DetectorInput{name, extension, window, file_size});
}

std::string nintendo_disc_region(std::string_view game_id) {
    // The region is the fourth character of a disc or cartridge id: "ABCE01" and "ABCE" both give
    // North America. Shorter ids, including the empty one, have no region letter.
    if (game_id.size() < 4) return "Multi / Unknown";
    switch (game_id[3]) {
    case 'D':
    case 'F':
    case 'I':
    case 'P':
    case 'S': return "Europe (PAL)";
    case 'E': return "North America (USA)";
    case 'J': return "Japan";
    case 'K': return "Korea";
    default: return "Multi / Unknown";
    }
}

std::optional<RomMetadata> detect_wua_footer(const ReadOnlyFile& file, std::string_view name, std::uint64_t file_size) {
    // Also keeps file_size - 4 from wrapping below zero.
    if (file_size < 144) return std::nullopt;
    const auto footer = file.read_at(file_size - 4, 4);
    // The signature is the last four bytes, out of reach of a check on the leading bytes. A failed
    // or short read counts as no match.
    if (!footer || footer->size() != 4 || !ByteWindow(*footer).starts_with("\x16\x9F\x52\xD6")) return std::nullopt;
    RomMetadata m;
    m.system = ConsoleSystem::WiiU;
    m.title = fallback_title_from_filename(name);
    m.game_id = "WUA";
    m.region = "Wii U";
    m.format = "Wii U Unified Archive (.WUA / ZArchive)";
    m.layout = "ZArchive (0x169F52D6)";
    m.file_size_bytes = file_size;
    m.header_checksum_ok = true;
    m.detected_by_magic = true;
    return m;
}

WiiUMeta parse_wiiu_meta_xml(std::string_view xml) {
    WiiUMeta meta;
    meta.title = tag_value(xml, "longname_en");
    // Reached when the long name is absent or blank; the title stays unset if the short one is
    // too.
    if (!meta.title) meta.title = tag_value(xml, "shortname_en");
    meta.title_id = tag_value(xml, "title_id");
    return meta;
}

}  // namespace zentaris::formats
