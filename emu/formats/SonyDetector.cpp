/*
 * Recognises PlayStation-family files from a window of their leading bytes. detect_sony wraps the
 * input and hands it to detect, which runs its tests in a fixed order and returns the first match.
 * Formats with more fields go to a helper that builds the metadata, while the simple ones are
 * answered in place. The helpers dereference optional reads without checking them, so they depend
 * on the length tests that detect makes before calling them. Searches over the whole window supply
 * game ids and settle some of the disc cases.
 */
#include "emu/formats/SonyDetector.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/text/AsciiCase.h"
#include "core/text/Utf8.h"
#include "emu/formats/ByteWindow.h"
#include "emu/formats/DetectorInput.h"
#include "emu/formats/FormatText.h"
#include "emu/formats/OrbisExecutable.h"
#include "emu/formats/PlayStationMetadata.h"

namespace zentaris::formats {
namespace {

// In these lists order is priority: find_ascii_token finishes with one token before trying the
// next. A window with a usable PPSA and CUSA gives the PPSA id, even if CUSA comes earlier in the
// file.
constexpr std::array<std::string_view, 2> kPs4Ps5Tokens = {"PPSA", "CUSA"};
constexpr std::array<std::string_view, 6> kPs3DescriptorTokens = {"BLUS", "BLES", "BCUS", "BCES", "BLJM", "BCJS"};
constexpr std::array<std::string_view, 5> kPs3DiscTokens = {"BLUS", "BLES", "BCUS", "BCES", "BLJM"};
constexpr std::array<std::string_view, 6> kPspDiscTokens = {"ULUS", "ULES", "UCUS", "UCES", "NPJH", "ULJM"};
constexpr std::array<std::string_view, 7> kPs1Ps2DiscTokens = {"SLUS", "SLES", "SCUS", "SCES", "SLPS", "SLPM", "SCPS"};

// A game id from the first qualifying token of `tokens`, else `otherwise`.
std::string token_in(const ByteWindow& b, std::span<const std::string_view> tokens, std::string otherwise = {}) {
    return find_ascii_token(b.bytes(), tokens).value_or(std::move(otherwise));
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Needs at least 96 bytes, which detect has checked. The markers are searched anywhere in the
// content id, because the product code follows a publisher prefix. An id containing NPUG gives
// PSP, and one with none of the markers stays PS3.
RomMetadata psn_package(const DetectorInput& d) {
    const std::string content_id = d.b.clean_text(0x30, 36);
    ConsoleSystem system = ConsoleSystem::Ps3;
    if (contains(content_id, "PCS") || contains(content_id, "VITA")) {
        system = ConsoleSystem::PsVita;
    } else if (contains(content_id, "UL") || contains(content_id, "UC") || contains(content_id, "NPUG")) {
        system = ConsoleSystem::Psp;
    }
    return d.make(system, {}, content_id, "PlayStation Network",
                  std::string(display_name(system)) + " Package (PSN PKG)",
                  "Sony PKG (type 0x" + upper_hex(*d.b.u16be(6), 4) + ")", true);
}

RomMetadata cnt_package(const DetectorInput& d) {
    // The window has at least 0x60 bytes here, so the subtraction cannot wrap: the field is 32
    // bytes long at 0x60 and reaches its full 36 at 0x64.
    const std::string content_id = d.b.clean_text(0x40, std::min<std::uint64_t>(d.b.size(), 0x64) - 0x40);
    const bool ps5 = contains(content_id, "PPSA");
    return d.make(ps5 ? ConsoleSystem::Ps5 : ConsoleSystem::Ps4, {}, content_id, "PlayStation Network",
                  ps5 ? "PS5 Package (CNT PKG)" : "PS4 Package (CNT PKG)", "Sony CNT Container", std::nullopt);
}

RomMetadata orbis_executable(const DetectorInput& d, const OrbisBinaryInfo& info) {
    const std::string prefix = info.is_ps5 ? "PS5" : "PS4";
    std::string format;
    if (info.is_self) {
        format = prefix +
                 (info.retail_encrypted ? " Signed SELF (Retail Encrypted)" : " Decrypted SELF (fSELF / eboot.bin)");
    } else {
        format = prefix + " Orbis ELF64 Executable (eboot.bin)";
    }
    std::string layout = info.entry_point
                             ? "x86-64 Orbis" + kLayoutSeparator + "entry 0x" + upper_hex(*info.entry_point)
                             : std::string("x86-64 Orbis OS");
    if (info.load_segment_count != 0) layout += kLayoutSeparator + decimal(info.load_segment_count) + " PT_LOAD";
    if (!info.libraries.empty()) {
        std::string names;
        // Names at most the first three libraries to keep the layout text short; four libraries a,
        // b, c, d give "a, b, c".
        for (std::size_t i = 0; i < info.libraries.size() && i < 3; ++i) names += (i ? ", " : "") + info.libraries[i];
        layout += kLayoutSeparator + names;
    }
    // The game id is just the platform's code prefix, not the code of a particular title.
    return d.make(info.is_ps5 ? ConsoleSystem::Ps5 : ConsoleSystem::Ps4, {}, info.is_ps5 ? "PPSA" : "CUSA",
                  info.is_ps5 ? "PlayStation 5" : "PlayStation 4", format, layout, !info.retail_encrypted);
}

RomMetadata self_container(const DetectorInput& d) {
    // The word is little-endian, so bytes 03 00 00 00 at offset 4 select the Vita and any other
    // value means PS3.
    const bool vita = d.b.u32le(4) == 3u;
    return d.make(vita ? ConsoleSystem::PsVita : ConsoleSystem::Ps3, {}, vita ? "VITA-SELF" : "PS3-SELF",
                  vita ? "PS Vita" : "PlayStation 3",
                  vita ? "PS Vita Signed Executable (SCE SELF)" : "PS3 Signed Executable (SCE SELF)",
                  vita ? "ARMv7 Vita eboot.bin" : "Cell BE / Lv2 EBOOT.BIN", true);
}

RomMetadata param_sfo_file(const DetectorInput& d, const ParamSfoInfo& sfo) {
    std::string layout = "Sony PSF Metadata";
    if (!sfo.version.empty()) {
        layout = "PSF" + kLayoutSeparator + "v" + sfo.version;
        // The firmware text is added only beside a version, since without one the generic layout
        // text stays.
        if (!sfo.system_version.empty()) layout += kLayoutSeparator + "FW " + sfo.system_version;
    }
    const std::string_view id = sfo.title_id;
    // PS3 is the default for an empty id or an unlisted prefix, so "BLUS30001" stays PS3 while
    // "PCSE00001" becomes Vita.
    ConsoleSystem system = ConsoleSystem::Ps3;
    if (id.starts_with("CUSA"))
        system = ConsoleSystem::Ps4;
    else if (id.starts_with("PPSA"))
        system = ConsoleSystem::Ps5;
    else if (id.starts_with("PCS"))
        system = ConsoleSystem::PsVita;
    else if (id.starts_with("UL") || id.starts_with("UC"))
        system = ConsoleSystem::Psp;
    return d.make(system, sfo.title, sfo.title_id, "PlayStation", "PlayStation Metadata Table (PARAM.SFO)", layout,
                  true);
}

RomMetadata ps5_descriptor(const DetectorInput& d, const Ps5ParamInfo& param) {
    const std::string layout = param.content_version.empty()
                                   ? std::string("PS5 sce_sys/param.json")
                                   : "PS5 param.json" + kLayoutSeparator + "v" + param.content_version;
    return d.make(ConsoleSystem::Ps5, param.title_name, param.title_id, "PlayStation 5",
                  "PS5 Title Descriptor (sce_sys/param.json)", layout, true);
}

// Needs at least 40 bytes, which detect has checked. The header holds a table of section offsets,
// with PARAM.SFO at 8 and the section after it at 0x0C, so the second offset marks where the first
// section ends.
RomMetadata pbp_package(const DetectorInput& d) {
    const ByteWindow& b = d.b;
    const std::uint64_t n = b.size();
    const std::uint64_t sfo_offset = *b.u32le(8);
    std::optional<ParamSfoInfo> sfo;
    // An offset below 40 would point back into the header, and one at or past n lies outside the
    // window.
    if (sfo_offset >= 40 && sfo_offset < n) {
        const std::uint64_t next = *b.u32le(0x0C);
        // Clamps the section to the window. With offset 40, next 1000 and n 600 the slice is 560
        // bytes. If next does not lie after the offset, the slice runs to the window's end.
        const std::uint64_t end = next > sfo_offset ? std::min(next, n) : n;
        sfo = parse_param_sfo(b.slice(sfo_offset, end - sfo_offset));
    }
    // The magic has already matched, so a package without a readable PARAM.SFO is still reported,
    // as PSP with a placeholder id.
    if (!sfo) {
        return d.make(ConsoleSystem::Psp, {}, "PBP", "PSP", "PlayStation PBP Package", "PSP EBOOT.PBP", true);
    }
    const std::string_view id = sfo->title_id;
    // A PS1 classic uses the same container, so either the category ME or a PS1 disc prefix in the
    // title id marks it.
    bool ps1 = tolvane::text::equalsIgnoringAsciiCase(sfo->category, "ME");
    for (const std::string_view prefix : {"SLUS", "SCUS", "SLES", "SCES", "SLPS", "SCPS"}) {
        ps1 = ps1 || (id.size() >= 4 && id.starts_with(prefix));
    }
    std::string game_id = sfo->title_id.empty() ? std::string("PBP") : sfo->title_id;
    if (ps1) {
        return d.make(ConsoleSystem::Ps1, sfo->title, game_id, "PlayStation", "PlayStation PBP Package",
                      "PS1 Classic EBOOT.PBP (PARAM.SFO)", true);
    }
    return d.make(ConsoleSystem::Psp, sfo->title, game_id, "PSP", "PlayStation PBP Package",
                  "PSP EBOOT.PBP (PARAM.SFO)", true);
}

// Joins the four compressor codes of a version 5 header, four bytes each from 0x10 to 0x1F. An
// unused slot holds zeros, which are not printable, and is skipped: cdlz, cdzl, cdfl and an empty
// slot give "cdlz/cdzl/cdfl".
std::string chd_compressors(const ByteWindow& b) {
    std::string joined;
    for (std::uint64_t offset = 0x10; offset <= 0x1C; offset += 4) {
        const auto code = b.slice(offset, 4);
        if (!std::all_of(code.begin(), code.end(), [](std::uint8_t c) { return c >= 0x20 && c <= 0x7E; })) continue;
        const std::string text = clean_ascii(code);
        if (text.empty()) continue;
        if (!joined.empty()) joined += '/';
        joined += text;
    }
    return joined;
}

RomMetadata chd_archive(const DetectorInput& d) {
    const ByteWindow& b = d.b;
    const std::uint32_t version = *b.u32be(0x0C);
    // These defaults stand for other versions and for headers cut short; hunk then stays 0 and the
    // generic layout text is kept.
    std::uint64_t logical = d.file_size;
    std::uint64_t hunk = 0;
    std::string compressors;
    // The length tests cover the last field read: 0x38 + 4 is 60 for version 5, and 0x2C + 4 is 48
    // for version 4.
    if (version == 5 && b.size() >= 60) {
        logical = *b.u64be(0x20);
        hunk = *b.u32be(0x38);
        compressors = chd_compressors(b);
    } else if (version == 4 && b.size() >= 48) {
        logical = *b.u64be(0x1C);
        hunk = *b.u32be(0x2C);
        compressors = "zlib";
    }
    std::string layout = "Lossless Disc Archive";
    if (logical != 0 && hunk != 0) {
        // Rounds to the nearest whole unit of 1048576 bytes, so 681574400 logical bytes are shown
        // as 650 MB.
        const double megabytes = std::round(static_cast<double>(logical) / 1048576.0);
        layout = "CHD v" + decimal(version) + kLayoutSeparator + decimal(static_cast<std::uint64_t>(megabytes)) +
                 " MB logical" + kLayoutSeparator + (compressors.empty() ? decimal(hunk) + " B/hunk" : compressors);
    }
    // Uses the uncompressed size where the header gives one, because the compressed file would
    // look too small. The limit is inclusive at 850000001, so exactly 850000000 bytes still counts
    // as PS1.
    const std::uint64_t size_for_system = logical == 0 ? d.file_size : logical;
    return d.make(size_for_system >= 850000001 ? ConsoleSystem::Ps2 : ConsoleSystem::Ps1, {},
                  "CHD-v" + decimal(version), "Optical Disc",
                  "Compressed Hunks of Data (CHD v" + decimal(version) + ")", layout, true);
}

// Tests for a primary volume descriptor at `p`: type byte 1, then "CD001". The system identifier
// is at p + 8 and the volume label at p + 0x28. An image that names no PlayStation system gives
// nothing, so an ordinary data disc is not claimed here.
std::optional<RomMetadata> iso_descriptor(const DetectorInput& d, std::uint64_t p, std::string_view label) {
    const ByteWindow& b = d.b;
    if (b.u8(p) != 1 || !b.matches(p + 1, "CD001")) return std::nullopt;
    const std::string sys = b.clean_text(p + 8, 32);
    std::string vol = b.clean_text(p + 0x28, 32);
    if (contains(sys, "PSP GAME") || b.contains("UMD_DATA.BIN")) {
        return d.make(ConsoleSystem::Psp, vol, token_in(d.b, kPspDiscTokens), "PSP UMD", "PSP ISO-9660 UMD Image",
                      "ISO-9660", true);
    }
    if (contains(sys, "PlayStation3") || b.contains("PS3_GAME")) {
        return d.make(ConsoleSystem::Ps3, vol, token_in(d.b, kPs3DiscTokens), "PS3", "PlayStation 3 ISO Image",
                      "ISO-9660 / Blu-ray", true);
    }
    if (!contains(sys, "PLAYSTATION")) return std::nullopt;
    // Any one sign is enough for PS2: the BOOT2 key, the UDF marker NSR02, or a size above what is
    // taken for a CD.
    const bool ps2 = b.contains("BOOT2") || b.contains("NSR02") || d.file_size >= 850000001;
    // When no disc code is found in the window, the volume label serves as the game id.
    return d.make(ps2 ? ConsoleSystem::Ps2 : ConsoleSystem::Ps1, vol, token_in(d.b, kPs1Ps2DiscTokens, vol),
                  "PlayStation", ps2 ? "PlayStation 2 DVD/CD ISO" : "PlayStation 1 CD Image", std::string(label), true);
}

// The order matters: exact magics come before searches over the whole window, which could also
// match by chance inside other data. A test that fails falls through to the next one.
std::optional<RomMetadata> detect(const DetectorInput& d) {
    const ByteWindow& b = d.b;
    const std::uint64_t n = b.size();
    if (n >= 16) {
        // The literal is split because a hex escape takes every hex digit that follows: written in
        // one piece, the F of FIH would become part of the escape. The same holds for the E of ELF
        // and the C of CNT.
        if (b.starts_with("\x7F"
                          "FIH")) {
            return d.make(ConsoleSystem::Ps5, {}, token_in(d.b, kPs4Ps5Tokens), "PlayStation 5",
                          "PS5 Plaintext Package (FIH)", "Sony FIH / PFS Container", true);
        }
        if (b.starts_with("PFSC")) {
            // The magic is the same for both consoles, so the file name or extension has to
            // decide, with PS4 as the default.
            const bool ps5 = contains(tolvane::text::asciiUppercased(d.name), "PPSA") || d.extension == "ffpfsc";
            return d.make(ps5 ? ConsoleSystem::Ps5 : ConsoleSystem::Ps4, {}, token_in(d.b, kPs4Ps5Tokens),
                          "PlayStation", "PlayStation PFS Compressed Image (PFSC)", "PFSC Stream", true);
        }
        if (n >= 96 && b.starts_with("\x7F"
                                     "PKG"))
            return psn_package(d);
        if (n >= 96 && b.starts_with("\x7F"
                                     "CNT"))
            return cnt_package(d);
    }
    if (const auto orbis = inspect_orbis_self_or_elf(b.bytes())) return orbis_executable(d, *orbis);
    // The explicit length keeps the NUL in the magic; a view made from the bare literal would stop
    // after "SCE".
    if (n >= 16 && b.starts_with(std::string_view("SCE\0", 4))) return self_container(d);
    // Class 2 with data encoding 2 is a 64-bit big-endian ELF, and machine 0x15 is 64-bit PowerPC.
    if (n >= 32 &&
        b.starts_with("\x7F"
                      "ELF") &&
        b.u8(4) == 2 && b.u8(5) == 2 && b.u16be(0x12) == 0x0015) {
        return d.make(ConsoleSystem::Ps3, {}, "PS3-ELF", "PlayStation 3", "PS3 Unencrypted Executable (PPC64 ELF64)",
                      "Cell BE PPC64 ELF64", true);
    }
    if (const auto sfo = parse_param_sfo(b.bytes())) return param_sfo_file(d, *sfo);
    // JSON has no magic, so the exact file name is required before parsing. Text that is not UTF-8
    // or does not parse goes on to the tests below.
    if (d.name.size() == 10 && tolvane::text::equalsIgnoringAsciiCase(d.name, "param.json")) {
        const std::string_view text(reinterpret_cast<const char*>(b.bytes().data()), b.bytes().size());
        if (tolvane::text::isValidUtf8(text)) {
            if (const auto param = parse_ps5_param_json(text)) return ps5_descriptor(d, *param);
        }
    }
    if (n >= 8 && b.starts_with("PS-X EXE")) {
        return d.make(ConsoleSystem::Ps1, {}, "PSX-EXE", "PlayStation 1", "PlayStation 1 Executable (PS-X EXE)",
                      "MIPS R3000A", true);
    }
    // Class 1 with data encoding 1 is a 32-bit little-endian ELF, and machine 8 is MIPS. The
    // machine field is read little-endian to match.
    if (n >= 32 &&
        b.starts_with("\x7F"
                      "ELF") &&
        b.u8(4) == 1 && b.u8(5) == 1 && b.u16le(0x12) == 8) {
        return d.make(ConsoleSystem::Ps2, {}, "PS2-ELF", "PlayStation 2", "PlayStation 2 Executable (MIPS ELF32)",
                      "Emotion Engine R5900", true);
    }
    if (n >= 24) {
        // GameCube and Wii images also use the CISO magic, so the extension must agree.
        if (b.starts_with("CISO") && d.extension == "cso") {
            // The shift by 20 turns bytes into whole units of 1048576 and rounds down: 1800000000
            // bytes are shown as 1716 MB.
            return d.make(ConsoleSystem::Psp, {}, {}, "PSP UMD", "PSP Compressed ISO (CSO)",
                          "Uncompressed " + decimal(*b.u64le(8) >> 20) + " MB", true);
        }
        if (n >= 40) {
            // The magic begins with a NUL, so the view needs its length spelled out here too.
            if (b.starts_with(std::string_view("\0PBP", 4))) return pbp_package(d);
            if (n >= 0x240 && b.starts_with(".SFB")) {
                return d.make(ConsoleSystem::Ps3, {}, token_in(d.b, kPs3DescriptorTokens), "PS3 Blu-ray",
                              "PlayStation 3 Disc Descriptor", "PS3_DISC.SFB", true);
            }
            if (b.starts_with("MComprHD")) return chd_archive(d);
            // The volume descriptor sits in sector 16. That is 16 * 2048 = 0x8000 in a plain
            // image, and 16 * 2352 = 0x9300 in a raw one, plus 16 bytes of sector header for Mode
            // 1 or 24 for Mode 2/XA. Each `least` adds 0x50, enough to reach past the volume
            // label.
            const struct {
                std::uint64_t offset;
                std::uint64_t least;
                std::string_view label;
            } descriptors[] = {
                {0x8000, 0x8050, "ISO-9660 \u00B7 2048-byte"},
                {0x9310, 0x9360, "Mode 1 \u00B7 2352-byte BIN"},
                {0x9318, 0x9368, "Mode 2/XA \u00B7 2352-byte BIN"},
            };
            for (const auto& descriptor : descriptors) {
                if (n < descriptor.least) continue;
                if (auto disc = iso_descriptor(d, descriptor.offset, descriptor.label)) return disc;
            }
        }
    }
    // Relies on markers found anywhere in the window, so it runs after the tests for fixed
    // positions. Without a PPSA or CUSA code the id is "UHD-BD" and the system PS5.
    if (n >= 5 && b.contains("BEA01") && (b.contains("NSR03") || b.contains("NSR02")) &&
        (b.contains("PPSA") || b.contains("AACS"))) {
        std::string game_id = token_in(d.b, kPs4Ps5Tokens, "UHD-BD");
        const bool ps4 = game_id.starts_with("CUSA");
        return d.make(ps4 ? ConsoleSystem::Ps4 : ConsoleSystem::Ps5, {}, std::move(game_id), "Ultra HD Blu-ray",
                      "Encrypted PlayStation UHD Blu-ray (UDF / AACS2)", "UDF 2.50+ (Hardware DRM Protected)", false);
    }
    // A VPK is an ordinary ZIP archive, so only the extension tells it from other ZIP files.
    if (d.extension == "vpk" && n >= 4 && b.starts_with("PK\x03\x04")) {
        return d.make(ConsoleSystem::PsVita, {}, {}, "PS Vita", "PlayStation Vita Package (VPK)", "ZIP / VPK", true);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> find_ascii_token(std::span<const std::uint8_t> bytes,
                                            std::span<const std::string_view> tokens) {
    const ByteWindow b(bytes);
    for (const std::string_view token : tokens) {
        const auto at = b.find(token);
        if (!at) continue;
        std::string candidate = clean_ascii(b.slice(*at, 12));
        // A result shorter than the token means the text was cut off, so the next token in the
        // list gets its turn.
        if (candidate.size() >= token.size()) return candidate;
    }
    return std::nullopt;
}

std::optional<RomMetadata> detect_sony(std::string_view name, std::string_view extension,
                                       std::span<const std::uint8_t> bytes, std::uint64_t file_size) {
    const ByteWindow window(bytes);
    // The full file size is passed beside the window because the bytes may be just the start of
    // the file, and some choices between systems depend on the whole size.
    return detect(DetectorInput{name, extension, window, file_size});
}

}  // namespace zentaris::formats
