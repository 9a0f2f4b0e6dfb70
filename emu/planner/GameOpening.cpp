/*
 * Opens a game file on the core that should run it. open_rom_file resolves the path, refuses
 * retail-encrypted packages and splits by system: the systems with a built-in core are read into
 * memory and go through open_rom_bytes, while the others need a libretro core from the registry.
 * open_rom_bytes can also be called alone, with metadata and bytes already at hand. Both report
 * failure as text, and success hands ownership of the core to the caller.
 */
#include "emu/planner/GameOpening.h"

#include <cerrno>
#include <system_error>

#include "core/files/WholeFile.h"
#include "emu/cores/atari2600/Atari2600Core.h"
#include "emu/cores/chip8/Chip8Core.h"
#include "emu/cores/gb/GameBoyCore.h"
#include "emu/cores/nes/NesCore.h"
#include "emu/formats/PackageResolver.h"
#include "emu/libretro/CoreProbe.h"
#include "emu/libretro/DecimalText.h"
#include "emu/libretro/LibretroDynamicCore.h"
#include "emu/libretro/SupportFolders.h"

namespace zentaris::planner {

namespace {

using S = formats::ConsoleSystem;
using Opened = Outcome<libretro::OpenedGame>;
using CoreResult = Outcome<std::unique_ptr<ConsoleCore>>;

// Keep this list in step with the switch in open_rom_bytes: a system added only here would end in
// its "No built-in core runs" failure.
bool is_built_in_system(S system) {
    return system == S::Nes || system == S::Gb || system == S::Gbc || system == S::Chip8 || system == S::Atari2600;
}

const registry::CoreDescriptor* first_libretro_core(const registry::CoreRegistry& registry, S system) {
    for (const auto& core : registry.cores()) {
        if (core.tier == registry::CoreTier::Libretro && core.available_now && core.runs(system)) return &core;
    }
    return nullptr;
}

Outcome<std::vector<std::uint8_t>> read_game(const std::filesystem::path& path) {
    using Result = Outcome<std::vector<std::uint8_t>>;
    // The reader's empty result carries no reason, so errno is cleared first and looked at
    // afterwards.
    errno = 0;
    const auto content = tolvane::files::readWholeFile(path);
    if (!content) {
        // If nothing set errno, EIO stands in; code 0 would describe the failure as a success.
        const int code = errno != 0 ? errno : EIO;
        return Result::failure("Failed to load ROM: " + std::generic_category().message(code));
    }
    return Result::success(std::vector<std::uint8_t>(content->begin(), content->end()));
}

// Moves a core of a concrete type into a pointer to the common base, passing a failure's text on
// unchanged.
template <typename Core>
CoreResult boxed(Outcome<std::unique_ptr<Core>> made) {
    if (!made.ok()) return CoreResult::failure(made.error());
    return CoreResult::success(std::move(made.value()));
}

std::string cores_folder_text() {
    const auto data = libretro::zentaris_data_folder();
    // Used only in a message, so without a data folder the usual location is shown as plain text.
    return data ? (*data / "Cores").native() + "/" : std::string("~/.local/share/Zentaris/Cores/");
}

}  // namespace

CoreResult open_rom_bytes(const registry::CoreRegistry& registry, const formats::RomMetadata& metadata,
                          std::vector<std::uint8_t> bytes, const std::filesystem::path& game_path) {
    switch (metadata.system) {
    case S::Nes: return boxed(nes::NesCore::from_ines(bytes, metadata.title));
    case S::Gb:
    case S::Gbc: return boxed(gb::GameBoyCore::from_rom(bytes, metadata.title));
    case S::Chip8: return boxed(chip8::Chip8Core::from_rom(bytes, metadata.title));
    case S::Atari2600: {
        // An available libretro core with a file goes before the built-in one, matching the order
        // in resolve_bootloader. This is the only branch that uses game_path and gives the bytes
        // away.
        const auto* core = first_libretro_core(registry, S::Atari2600);
        if (core != nullptr && core->path) {
            return boxed(libretro::LibretroDynamicCore::load(*core->path, S::Atari2600, metadata.title, game_path,
                                                             std::move(bytes)));
        }
        return boxed(atari2600::Atari2600Core::from_rom(bytes, metadata.title));
    }
    default: return CoreResult::failure("No built-in core runs " + std::string(formats::display_name(metadata.system)));
    }
}

Opened open_rom_file(const registry::CoreRegistry& registry, const std::filesystem::path& path) {
    auto resolved = formats::resolve_path(path);
    if (!resolved.ok()) return Opened::failure("Failed to inspect game: " + resolved.error.message);
    // A reference into `resolved`, as are `metadata` and the notes, so `resolved` has to live
    // until the function returns.
    const auto& package = *resolved.value;
    if (package.encryption_state == formats::EncryptionState::RetailEncryptedDrm) {
        return Opened::failure(package.boot_notes);
    }
    // From here on the resolved boot entry is measured, read and passed to the core, not the
    // `path` given.
    const std::filesystem::path entry(package.boot_entry_path);
    std::error_code error;
    const auto size = std::filesystem::file_size(entry, error);
    // When the size cannot be read the game counts as not too large, and a read that follows
    // reports the problem.
    const bool too_large = !error && size > libretro::kLargestGameInMemory;
    const auto& metadata = package.metadata;

    if (is_built_in_system(metadata.system)) {
        // This branch works from bytes in memory, so a large game is refused, where the libretro
        // branch below falls back to the path. 67108864 bytes still pass; one more fails with "64
        // MB" in the text. The limit also holds for an Atari 2600 game that a libretro core would
        // run.
        if (too_large) {
            return Opened::failure("Cartridge ROM exceeds " +
                                   libretro::decimal(libretro::kLargestGameInMemory / (1024 * 1024)) +
                                   " MB safety limit.");
        }
        auto bytes = read_game(entry);
        if (!bytes.ok()) return Opened::failure(bytes.error());
        auto core = open_rom_bytes(registry, metadata, std::move(bytes.value()), entry);
        if (!core.ok()) return Opened::failure(core.error());
        return Opened::success({metadata, std::move(core.value())});
    }

    const auto* core = first_libretro_core(registry, metadata.system);
    // An entry without a file cannot be loaded, so it gets the same advice as no entry at all.
    if (core == nullptr || !core->path) {
        return Opened::failure(
            "Detected " + std::string(formats::display_name(metadata.system)) + " (" + metadata.title +
            "). Drop a Libretro .so core for `" + std::string(formats::recommended_core(metadata.system)) + "` into " +
            cores_folder_text() + " (or install its standalone engine) to launch directly inside Zentaris.");
    }
    const auto probed = libretro::probe_libretro_core(*core->path);
    // A failed probe does not end the opening; it leaves needs_path false, and the core is given
    // the bytes.
    const bool needs_path = probed.ok() && probed.value().need_fullpath;
    // Left empty for a large game or a core that wants the full path, which makes load use `entry`
    // alone.
    std::vector<std::uint8_t> bytes;
    if (!too_large && !needs_path) {
        auto read = read_game(entry);
        if (!read.ok()) return Opened::failure(read.error());
        bytes = std::move(read.value());
    }
    auto loaded =
        libretro::LibretroDynamicCore::load(*core->path, metadata.system, metadata.title, entry, std::move(bytes));
    if (!loaded.ok()) return Opened::failure(loaded.error());
    return Opened::success({metadata, std::move(loaded.value())});
}

}  // namespace zentaris::planner
