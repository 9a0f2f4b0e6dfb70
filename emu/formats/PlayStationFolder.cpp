/*
 * Recognises an unpacked PlayStation folder by marker entries and builds the package record for
 * it. The entry point at the end tries the markers in a fixed order, and the first match picks one
 * layout function. That function reads the metadata file, looks for the boot executable and passes
 * both to FolderContext::package, which fills the record the same way for each console. Only the
 * SYSTEM.CNF layout can still decline once its marker has matched; the others fill gaps with
 * defaults.
 */
#include "emu/formats/PlayStationFolder.h"

#include "emu/formats/ByteWindow.h"
#include "emu/formats/FormatText.h"
#include "emu/formats/OrbisExecutable.h"
#include "emu/formats/PathText.h"
#include "emu/formats/PlayStationMetadata.h"

namespace zentaris::formats {
namespace {

namespace fs = std::filesystem;

// Carries its own space on each side, so parts are appended to layouts and notes without further
// spacing.
const std::string kDot = " \u00B7 ";
// SYSTEM.CNF and param.json are a few hundred bytes; anything beyond this is not one of them.
constexpr std::uint64_t kTextFileLimit = 1u << 20;

// What the layout functions share about the folder being resolved. The name stands in for a
// missing title and, in the sce_sys layouts, for a missing title id.
struct FolderContext {
    fs::path folder;
    std::string name;

    std::string fallback_title() const { return fallback_title_from_filename(name); }

    // Common last step of the layouts. `boot_entry` must name something even when the executable
    // is missing, so callers pass the folder or the metadata file then. `checksum` is no computed
    // sum here: the executable layouts pass whether the boot file was found, and the disc layout
    // passes true.
    ResolvedGamePackage package(ConsoleSystem system, std::string title, std::string game_id, std::string region,
                                std::string format, std::string layout, std::uint64_t size, bool checksum,
                                const fs::path& boot_entry, std::optional<fs::path> metadata_path, std::string notes,
                                EncryptionState state) const {
        ResolvedGamePackage p;
        p.metadata.system = system;
        p.metadata.title = title.empty() ? fallback_title() : std::move(title);
        p.metadata.game_id = std::move(game_id);
        p.metadata.region = std::move(region);
        p.metadata.format = std::move(format);
        p.metadata.layout = std::move(layout);
        p.metadata.file_size_bytes = size;
        p.metadata.header_checksum_ok = checksum;
        p.metadata.detected_by_magic = true;
        p.boot_entry_path = path_text(boot_entry);
        if (metadata_path) p.metadata_path = path_text(*metadata_path);
        p.boot_notes = std::move(notes);
        p.is_directory = true;
        p.encryption_state = state;
        return p;
    }
};

// Takes an optional path so that a failed lookup can be passed straight in. Only the prefix from
// read_prefix is parsed, so table entries whose data starts beyond 64 KiB are not seen.
std::optional<ParamSfoInfo> read_param_sfo(const std::optional<fs::path>& path) {
    if (!path) return std::nullopt;
    const auto prefix = read_prefix(*path);
    if (!prefix) return std::nullopt;
    return parse_param_sfo(prefix->first);
}

// Lets a two-step lookup such as USRDIR, then EBOOT.BIN, be chained without checking the first
// step.
std::optional<fs::path> find_in(const std::optional<fs::path>& folder, std::string_view name) {
    if (!folder) return std::nullopt;
    return find_case_insensitive(*folder, name);
}

// On failure file_size returns the largest value of its type, which must not reach the record as a
// size, so 0 is returned instead.
std::uint64_t file_length(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0 : size;
}

// At most `count` names, with the separator only between them: a, b, c with a count of 2 gives "a,
// b".
std::string join_first(const std::vector<std::string>& names, std::size_t count) {
    std::string joined;
    for (std::size_t i = 0; i < names.size() && i < count; ++i) joined += (i ? ", " : "") + names[i];
    return joined;
}

ResolvedGamePackage ps5_layout(const FolderContext& c, const fs::path& param_json) {
    const auto text = read_text_prefix(param_json, kTextFileLimit);
    // An unreadable param.json, or one with neither title id nor title name, leaves all fields
    // empty. The folder still resolves as PS5, with its name supplying the title and id.
    const Ps5ParamInfo param = (text ? parse_ps5_param_json(*text) : std::nullopt).value_or(Ps5ParamInfo{});
    const auto eboot = find_case_insensitive(c.folder, "eboot.bin");
    std::string note;
    EncryptionState state = EncryptionState::ReadyUnencrypted;
    std::uint64_t size = 0;
    if (!eboot) {
        note = "Found PS5 sce_sys/param.json, but main executable eboot.bin is missing from this folder.";
        state = EncryptionState::RetailEncryptedDrm;
    } else if (const auto prefix = read_prefix(*eboot); !prefix) {
        note = "PS5 eboot.bin located.";
    } else {
        // The length of the whole file, not of the 64 KiB prefix that is inspected next.
        size = prefix->second;
        const auto info = inspect_orbis_self_or_elf(prefix->first);
        if (!info) {
            note = "PS5 eboot.bin located alongside sce_sys/param.json.";
        } else if (info->retail_encrypted) {
            note =
                "PS5 eboot.bin is retail-encrypted (SELF). Only decrypted dumps or homebrew ELF64/fSELF can boot "
                "without console hardware keys.";
            state = EncryptionState::RetailEncryptedDrm;
        } else {
            // Built piece by piece because each detail may be absent. With id PPSA01234, no entry
            // point, 3 segments and libraries a and b, the note reads "PS5 fSELF ready (PPSA01234
            // · 3 PT_LOAD · a, b)".
            note = "PS5 " + std::string(info->is_self ? "fSELF" : "Orbis ELF64") + " ready (" + param.title_id;
            if (info->entry_point) note += kDot + "entry 0x" + upper_hex(*info->entry_point);
            if (info->load_segment_count != 0) note += kDot + decimal(info->load_segment_count) + " PT_LOAD";
            if (!info->libraries.empty()) note += kDot + join_first(info->libraries, 4);
            note += ")";
        }
    }
    std::string layout = "Orbis OS PS5 (eboot.bin + param.json)";
    // The SDK version is shown only beside a content version: 01.000 and 4.00 give "Orbis OS PS5 ·
    // v01.000 · SDK 4.00".
    if (!param.content_version.empty()) {
        layout = "Orbis OS PS5" + kDot + "v" + param.content_version;
        if (!param.sdk_version.empty()) layout += kDot + "SDK " + param.sdk_version;
    }
    return c.package(ConsoleSystem::Ps5, param.title_name, param.title_id.empty() ? c.name : param.title_id,
                     "PlayStation 5", "PS5 Unpacked Filesystem (eboot.bin)", layout, size, eboot.has_value(),
                     eboot.value_or(c.folder), param_json, note, state);
}

// PS4 and Vita share the sce_sys/param.sfo layout, so the console is first guessed from the
// metadata and may then be corrected by the executable.
ResolvedGamePackage ps4_or_vita_layout(const FolderContext& c, const fs::path& param_sfo) {
    const ParamSfoInfo sfo = read_param_sfo(param_sfo).value_or(ParamSfoInfo{});
    const std::string_view id = sfo.title_id;
    // The id prefix decides first, and category "gd" counts only when the id is neither CUSA nor
    // PPSA. So PCSE00001 is Vita, CUSA00001 with "gd" is PS4, and an empty id with "gd" is Vita.
    const bool vita = id.starts_with("PCS") || id.starts_with("VITA") ||
                      (sfo.category == "gd" && !id.starts_with("CUSA") && !id.starts_with("PPSA"));
    ConsoleSystem system = vita ? ConsoleSystem::PsVita : ConsoleSystem::Ps4;
    std::string note =
        vita ? "PS Vita eboot.bin + sce_sys/param.sfo resolved." : "PS4 eboot.bin + sce_sys/param.sfo resolved.";
    EncryptionState state = EncryptionState::ReadyUnencrypted;
    std::uint64_t size = 0;
    const auto eboot = find_case_insensitive(c.folder, "eboot.bin");
    if (eboot) {
        if (const auto prefix = read_prefix(*eboot)) {
            size = prefix->second;
            if (const auto info = inspect_orbis_self_or_elf(prefix->first)) {
                // The executable overrides the guess from the metadata. This has to come before
                // the note is built, since the note names the console.
                if (info->is_ps5) system = ConsoleSystem::Ps5;
                if (info->retail_encrypted) {
                    note =
                        "eboot.bin is retail-encrypted (SELF). Only decrypted dumps or homebrew executables can boot.";
                    state = EncryptionState::RetailEncryptedDrm;
                } else {
                    note = std::string(display_name(system)) + " " + (info->is_self ? "fSELF" : "Orbis ELF64") +
                           " ready to boot.";
                }
            }
        }
    }
    // Chosen only after the executable was inspected, because `system` may have changed to PS5 by
    // then.
    const std::string format = system == ConsoleSystem::PsVita ? "PS Vita Unpacked App (eboot.bin)"
                               : system == ConsoleSystem::Ps5  ? "PS5 Unpacked Filesystem (eboot.bin)"
                                                               : "PS4 Unpacked Filesystem (eboot.bin)";
    return c.package(
        system, sfo.title, sfo.title_id.empty() ? c.name : sfo.title_id,
        system == ConsoleSystem::PsVita ? "PS Vita" : "PlayStation", format,
        sfo.version.empty() ? std::string("sce_sys/param.sfo + eboot.bin") : "PARAM.SFO" + kDot + "v" + sfo.version,
        size, eboot.has_value(), eboot.value_or(c.folder), param_sfo, note, state);
}

// `base` is the folder that directly holds PARAM.SFO and USRDIR: either PS3_GAME or the opened
// folder itself. The executable is measured but not inspected, so the state does not depend on its
// contents. A missing title id stays empty here instead of taking the folder name.
ResolvedGamePackage ps3_layout(const FolderContext& c, const fs::path& base) {
    const auto param_sfo = find_case_insensitive(base, "PARAM.SFO");
    const ParamSfoInfo sfo = read_param_sfo(param_sfo).value_or(ParamSfoInfo{});
    const auto eboot = find_in(find_case_insensitive(base, "USRDIR"), "EBOOT.BIN");
    return c.package(
        ConsoleSystem::Ps3, sfo.title, sfo.title_id, "PlayStation 3", "PS3 Blu-ray Folder (PS3_GAME)",
        sfo.version.empty() ? std::string("PS3_GAME/USRDIR/EBOOT.BIN") : "Cell BE" + kDot + "v" + sfo.version,
        eboot ? file_length(*eboot) : 0, eboot.has_value(), eboot.value_or(base), param_sfo,
        "PS3 USRDIR/EBOOT.BIN resolved for RPCS3.", EncryptionState::ReadyUnencrypted);
}

// Same shape as the PS3 layout, with SYSDIR in place of USRDIR. Without an EBOOT.BIN the boot
// entry is `base`.
ResolvedGamePackage psp_layout(const FolderContext& c, const fs::path& base) {
    const auto param_sfo = find_case_insensitive(base, "PARAM.SFO");
    const ParamSfoInfo sfo = read_param_sfo(param_sfo).value_or(ParamSfoInfo{});
    const auto eboot = find_in(find_case_insensitive(base, "SYSDIR"), "EBOOT.BIN");
    return c.package(ConsoleSystem::Psp, sfo.title, sfo.title_id, "PSP", "PSP UMD Folder (PSP_GAME)",
                     "PSP_GAME/SYSDIR/EBOOT.BIN", 0, eboot.has_value(), eboot.value_or(base), param_sfo,
                     "PSP SYSDIR/EBOOT.BIN resolved for PPSSPP.", EncryptionState::ReadyUnencrypted);
}

std::optional<ResolvedGamePackage> disc_layout(const FolderContext& c, const fs::path& system_cnf) {
    const auto text = read_text_prefix(system_cnf, kTextFileLimit);
    const auto boot = text ? parse_system_cnf(*text) : std::nullopt;
    // Without a usable BOOT line there is nothing to identify, and as this is the last marker
    // tried, the folder resolves as no game.
    if (!boot) return std::nullopt;
    // The boot path comes from the disc's own text file: it may only name a file inside this folder.
    fs::path boot_entry = system_cnf;
    // If the name is refused or the file does not exist, the boot entry stays SYSTEM.CNF and the
    // size is that file's length. The id and note still show the name as the text gave it.
    if (const auto inside = contained_path(c.folder, boot->boot_path)) {
        std::error_code error;
        if (fs::exists(*inside, error)) boot_entry = *inside;
    }
    const ConsoleSystem system = boot->boot2 ? ConsoleSystem::Ps2 : ConsoleSystem::Ps1;
    // SYSTEM.CNF gives no title, so the empty one makes package() derive it from the folder name.
    // The boot path, for example SLUS_200.62, serves as the game id.
    return c.package(
        system, {}, boot->boot_path, "PlayStation",
        boot->boot2 ? "PS2 Disc Folder (SYSTEM.CNF)" : "PS1 Disc Folder (SYSTEM.CNF)", "BOOT: " + boot->boot_path,
        file_length(boot_entry), true, boot_entry, system_cnf,
        "Resolved " + std::string(display_name(system)) + " boot entry `" + boot->boot_path + "` from SYSTEM.CNF.",
        EncryptionState::ReadyUnencrypted);
}

}  // namespace

std::optional<ResolvedGamePackage> detect_playstation_directory(const fs::path& folder) {
    // The fixed name covers a folder whose own name is empty, such as the root, or not valid
    // UTF-8.
    FolderContext c{folder, utf8_file_name(folder).value_or("PlayStation Game")};
    // One listing serves all the top-level lookups below, so a folder that is no game is listed
    // only once.
    FolderListing markers(folder);
    if (const auto sce_sys = markers.find("sce_sys")) {
        // Tried before param.sfo, so a folder holding both is PS5. A sce_sys with neither falls
        // through to the markers below.
        if (const auto param_json = find_case_insensitive(*sce_sys, "param.json")) return ps5_layout(c, *param_json);
        if (const auto param_sfo = find_case_insensitive(*sce_sys, "param.sfo"))
            return ps4_or_vita_layout(c, *param_sfo);
    }
    if (const auto ps3_game = markers.find("PS3_GAME")) return ps3_layout(c, *ps3_game);
    // The user may have opened PS3_GAME itself. USRDIR is required as well because the inside of a
    // PSP_GAME folder also has a PARAM.SFO.
    if (markers.find("PARAM.SFO") && markers.find("USRDIR")) return ps3_layout(c, folder);
    if (const auto psp_game = markers.find("PSP_GAME")) return psp_layout(c, *psp_game);
    if (const auto system_cnf = markers.find("SYSTEM.CNF")) return disc_layout(c, *system_cnf);
    return std::nullopt;
}

}  // namespace zentaris::formats
