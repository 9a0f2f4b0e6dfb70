#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "emu/formats/ResolvedGamePackage.h"

namespace zentaris::formats {

// A failure of the file system (missing path, no permission, read error), or a folder that holds no game.
struct ResolveError {
    std::error_code code;
    std::string message;
};

template <typename T>
struct Resolved {
    std::optional<T> value;
    ResolveError error;

    bool ok() const { return value.has_value(); }
};

// Anything a user can point at (a ROM or disc image, a CUE/GDI/M3U sheet, a file inside an unpacked game,
// an unpacked game folder) resolved to its identification, the path to boot and its readiness.
Resolved<ResolvedGamePackage> resolve_path(const std::filesystem::path& path);

// Whether a folder entry of this name is one that an unpacked game's layout is found by (sce_sys, PS3_GAME,
// PARAM.SFO, PSP_GAME, SYSTEM.CNF, code, default.xex, default.xbe), compared ignoring ASCII case. A folder
// none of whose entries is one resolves as no game, so a walk that has listed it need not ask `resolve_path`.
bool names_unpacked_game_layout(std::string_view entry_name);

// `resolve_path` reduced to the identification.
Resolved<RomMetadata> identify_file(const std::filesystem::path& path);

// A CUE, GDI or M3U sheet (`extension` in lower case) resolved through the file it names. A sheet that
// names itself or another sheet naming it back, or that nests sheets more than one level deep, has no
// result; so does a CUE or GDI track name that leads out of the sheet's folder.
std::optional<ResolvedGamePackage> resolve_playlist_or_cue(const std::filesystem::path& sheet,
                                                           std::string_view extension);

inline constexpr std::uint64_t kIdentificationBytes = 262144;

}  // namespace zentaris::formats
