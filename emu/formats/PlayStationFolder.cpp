#include "emu/formats/PlayStationFolder.h"

#include "emu/formats/ByteWindow.h"
#include "emu/formats/FormatText.h"
#include "emu/formats/OrbisExecutable.h"
#include "emu/formats/PathText.h"
#include "emu/formats/PlayStationMetadata.h"

namespace zentaris::formats {
namespace {

namespace fs = std::filesystem;

const std::string kDot = " \u00B7 ";
// SYSTEM.CNF and param.json are a few hundred bytes; anything beyond this is not one of them.
constexpr std::uint64_t kTextFileLimit = 1u << 20;

struct FolderContext {
    fs::path folder;
    std::string name;

    std::string fallbackTitle() const { return fallback_title_from_filename(name); }

    ResolvedGamePackage package(ConsoleSystem system, std::string title, std::string gameId, std::string region,
                                std::string format, std::string layout, std::uint64_t size, bool checksum,
                                const fs::path& bootEntry, std::optional<fs::path> metadataPath, std::string notes,
                                EncryptionState state) const {
        ResolvedGamePackage p;
        p.metadata.system = system;
        p.metadata.title = title.empty() ? fallbackTitle() : std::move(title);
        p.metadata.game_id = std::move(gameId);
        p.metadata.region = std::move(region);
        p.metadata.format = std::move(format);
        p.metadata.layout = std::move(layout);
        p.metadata.file_size_bytes = size;
        p.metadata.header_checksum_ok = checksum;
        p.metadata.detected_by_magic = true;
        p.boot_entry_path = path_text(bootEntry);
        if (metadataPath) p.metadata_path = path_text(*metadataPath);
        p.boot_notes = std::move(notes);
        p.is_directory = true;
        p.encryption_state = state;
        return p;
    }
};

std::optional<ParamSfoInfo> readParamSfo(const std::optional<fs::path>& path) {
    if (!path) return std::nullopt;
    const auto prefix = read_prefix(*path);
    if (!prefix) return std::nullopt;
    return parse_param_sfo(prefix->first);
}

std::optional<fs::path> findIn(const std::optional<fs::path>& folder, std::string_view name) {
    if (!folder) return std::nullopt;
    return find_case_insensitive(*folder, name);
}

std::uint64_t fileLength(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0 : size;
}

std::string joinFirst(const std::vector<std::string>& names, std::size_t count) {
    std::string joined;
    for (std::size_t i = 0; i < names.size() && i < count; ++i) joined += (i ? ", " : "") + names[i];
    return joined;
}

ResolvedGamePackage ps5Layout(const FolderContext& c, const fs::path& paramJson) {
    const auto text = read_text_prefix(paramJson, kTextFileLimit);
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
        size = prefix->second;
        const auto info = inspect_orbis_self_or_elf(prefix->first);
        if (!info) {
            note = "PS5 eboot.bin located alongside sce_sys/param.json.";
        } else if (info->retail_encrypted) {
            note = "PS5 eboot.bin is retail-encrypted (SELF). Only decrypted dumps or homebrew ELF64/fSELF can boot "
                   "without console hardware keys.";
            state = EncryptionState::RetailEncryptedDrm;
        } else {
            note = "PS5 " + std::string(info->is_self ? "fSELF" : "Orbis ELF64") + " ready (" + param.title_id;
            if (info->entry_point) note += kDot + "entry 0x" + upperHex(*info->entry_point);
            if (info->load_segment_count != 0) note += kDot + decimal(info->load_segment_count) + " PT_LOAD";
            if (!info->libraries.empty()) note += kDot + joinFirst(info->libraries, 4);
            note += ")";
        }
    }
    std::string layout = "Orbis OS PS5 (eboot.bin + param.json)";
    if (!param.content_version.empty()) {
        layout = "Orbis OS PS5" + kDot + "v" + param.content_version;
        if (!param.sdk_version.empty()) layout += kDot + "SDK " + param.sdk_version;
    }
    return c.package(ConsoleSystem::Ps5, param.title_name, param.title_id.empty() ? c.name : param.title_id,
                     "PlayStation 5", "PS5 Unpacked Filesystem (eboot.bin)", layout, size, eboot.has_value(),
                     eboot.value_or(c.folder), paramJson, note, state);
}

ResolvedGamePackage ps4OrVitaLayout(const FolderContext& c, const fs::path& paramSfo) {
    const ParamSfoInfo sfo = readParamSfo(paramSfo).value_or(ParamSfoInfo{});
    const std::string_view id = sfo.title_id;
    const bool vita = id.starts_with("PCS") || id.starts_with("VITA") ||
                      (sfo.category == "gd" && !id.starts_with("CUSA") && !id.starts_with("PPSA"));
    ConsoleSystem system = vita ? ConsoleSystem::PsVita : ConsoleSystem::Ps4;
    std::string note = vita ? "PS Vita eboot.bin + sce_sys/param.sfo resolved." : "PS4 eboot.bin + sce_sys/param.sfo resolved.";
    EncryptionState state = EncryptionState::ReadyUnencrypted;
    std::uint64_t size = 0;
    const auto eboot = find_case_insensitive(c.folder, "eboot.bin");
    if (eboot) {
        if (const auto prefix = read_prefix(*eboot)) {
            size = prefix->second;
            if (const auto info = inspect_orbis_self_or_elf(prefix->first)) {
                if (info->is_ps5) system = ConsoleSystem::Ps5;
                if (info->retail_encrypted) {
                    note = "eboot.bin is retail-encrypted (SELF). Only decrypted dumps or homebrew executables can boot.";
                    state = EncryptionState::RetailEncryptedDrm;
                } else {
                    note = std::string(display_name(system)) + " " + (info->is_self ? "fSELF" : "Orbis ELF64") +
                           " ready to boot.";
                }
            }
        }
    }
    const std::string format = system == ConsoleSystem::PsVita ? "PS Vita Unpacked App (eboot.bin)"
                               : system == ConsoleSystem::Ps5  ? "PS5 Unpacked Filesystem (eboot.bin)"
                                                               : "PS4 Unpacked Filesystem (eboot.bin)";
    return c.package(system, sfo.title, sfo.title_id.empty() ? c.name : sfo.title_id,
                     system == ConsoleSystem::PsVita ? "PS Vita" : "PlayStation", format,
                     sfo.version.empty() ? std::string("sce_sys/param.sfo + eboot.bin") : "PARAM.SFO" + kDot + "v" + sfo.version,
                     size, eboot.has_value(), eboot.value_or(c.folder), paramSfo, note, state);
}

ResolvedGamePackage ps3Layout(const FolderContext& c, const fs::path& base) {
    const auto paramSfo = find_case_insensitive(base, "PARAM.SFO");
    const ParamSfoInfo sfo = readParamSfo(paramSfo).value_or(ParamSfoInfo{});
    const auto eboot = findIn(find_case_insensitive(base, "USRDIR"), "EBOOT.BIN");
    return c.package(ConsoleSystem::Ps3, sfo.title, sfo.title_id, "PlayStation 3", "PS3 Blu-ray Folder (PS3_GAME)",
                     sfo.version.empty() ? std::string("PS3_GAME/USRDIR/EBOOT.BIN") : "Cell BE" + kDot + "v" + sfo.version,
                     eboot ? fileLength(*eboot) : 0, eboot.has_value(), eboot.value_or(base), paramSfo,
                     "PS3 USRDIR/EBOOT.BIN resolved for RPCS3.", EncryptionState::ReadyUnencrypted);
}

ResolvedGamePackage pspLayout(const FolderContext& c, const fs::path& base) {
    const auto paramSfo = find_case_insensitive(base, "PARAM.SFO");
    const ParamSfoInfo sfo = readParamSfo(paramSfo).value_or(ParamSfoInfo{});
    const auto eboot = findIn(find_case_insensitive(base, "SYSDIR"), "EBOOT.BIN");
    return c.package(ConsoleSystem::Psp, sfo.title, sfo.title_id, "PSP", "PSP UMD Folder (PSP_GAME)",
                     "PSP_GAME/SYSDIR/EBOOT.BIN", 0, eboot.has_value(), eboot.value_or(base), paramSfo,
                     "PSP SYSDIR/EBOOT.BIN resolved for PPSSPP.", EncryptionState::ReadyUnencrypted);
}

std::optional<ResolvedGamePackage> discLayout(const FolderContext& c, const fs::path& systemCnf) {
    const auto text = read_text_prefix(systemCnf, kTextFileLimit);
    const auto boot = text ? parse_system_cnf(*text) : std::nullopt;
    if (!boot) return std::nullopt;
    // The boot path comes from the disc's own text file: it may only name a file inside this folder.
    fs::path bootEntry = systemCnf;
    if (const auto inside = contained_path(c.folder, boot->boot_path)) {
        std::error_code error;
        if (fs::exists(*inside, error)) bootEntry = *inside;
    }
    const ConsoleSystem system = boot->boot2 ? ConsoleSystem::Ps2 : ConsoleSystem::Ps1;
    return c.package(system, {}, boot->boot_path, "PlayStation",
                     boot->boot2 ? "PS2 Disc Folder (SYSTEM.CNF)" : "PS1 Disc Folder (SYSTEM.CNF)",
                     "BOOT: " + boot->boot_path, fileLength(bootEntry), true, bootEntry, systemCnf,
                     "Resolved " + std::string(display_name(system)) + " boot entry `" + boot->boot_path +
                         "` from SYSTEM.CNF.",
                     EncryptionState::ReadyUnencrypted);
}

}  // namespace

std::optional<ResolvedGamePackage> detect_playstation_directory(const fs::path& folder) {
    FolderContext c{folder, utf8_file_name(folder).value_or("PlayStation Game")};
    FolderListing markers(folder);
    if (const auto sceSys = markers.find("sce_sys")) {
        if (const auto paramJson = find_case_insensitive(*sceSys, "param.json")) return ps5Layout(c, *paramJson);
        if (const auto paramSfo = find_case_insensitive(*sceSys, "param.sfo")) return ps4OrVitaLayout(c, *paramSfo);
    }
    if (const auto ps3Game = markers.find("PS3_GAME")) return ps3Layout(c, *ps3Game);
    if (markers.find("PARAM.SFO") && markers.find("USRDIR")) return ps3Layout(c, folder);
    if (const auto pspGame = markers.find("PSP_GAME")) return pspLayout(c, *pspGame);
    if (const auto systemCnf = markers.find("SYSTEM.CNF")) return discLayout(c, *systemCnf);
    return std::nullopt;
}

}  // namespace zentaris::formats
