// Feeds arbitrary leading bytes to file identification under a few file names, and to the header readers
// it builds on. Every answer must be a record whose JSON reads back; nothing may read outside the bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "core/json/JsonReader.h"
#include "emu/formats/ArchiveDetection.h"
#include "emu/formats/FileIdentification.h"
#include "emu/formats/OrbisExecutable.h"
#include "emu/formats/PlayStationMetadata.h"
#include "emu/formats/SonyIsoReader.h"

namespace {

// The first byte picks the name, so extension-gated tests (SNES, DS, CSO, VPK, param.json) are reached.
constexpr std::array<std::string_view, 12> kNames = {
    "game.bin",   "game.sfc", "game.nds",      "game.gba", "game.cso", "game.vpk",
    "param.json", "game.gg",  "Game.nkit.iso", "game.cia", "game.nsp", "game [PPSA01234].ffpfsc",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view name = kNames[data[0] % kNames.size()];
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    using namespace zentaris::formats;
    const RomMetadata metadata = identify_bytes(name, bytes, bytes.size() * 3);
    if (!tolvane::json::try_parse_json(metadata.to_json())) std::abort();
    if (metadata.file_size_bytes != bytes.size() * 3) std::abort();
    parse_param_sfo(bytes);
    inspect_orbis_self_or_elf(bytes);
    parse_directory_records(bytes);
    if (archive_format_id(detect_archive_bytes(bytes)).empty()) std::abort();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    parse_system_cnf(text);
    parse_ps5_param_json(text);
    return 0;
}
