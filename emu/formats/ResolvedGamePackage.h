#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "emu/formats/RomMetadata.h"

namespace zentaris::formats {

// How ready a resolved game is to boot.
enum class EncryptionState : std::uint8_t {
    ReadyUnencrypted,
    HomebrewElf,
    RetailEncryptedDrm,
    OpticalDiscImage,
    CartridgeRom,
};

// "ready_unencrypted", "homebrew_elf", "retail_encrypted_drm", "optical_disc_image" or "cartridge_rom".
std::string_view token(EncryptionState state);
// The text shown to the user, e.g. "Unencrypted · Ready".
std::string_view label(EncryptionState state);

// One path resolved to the thing an emulator boots.
struct ResolvedGamePackage {
    RomMetadata metadata;
    // The input file, the sheet itself, the Wii U executable or the file a folder resolved to; invalid
    // UTF-8 of the path is shown as U+FFFD.
    std::string boot_entry_path;
    std::string boot_notes;
    // The file the metadata came from when it is not the boot entry (a sheet's track, a "meta/meta.xml").
    std::optional<std::string> metadata_path;
    bool is_directory = false;
    EncryptionState encryption_state = EncryptionState::ReadyUnencrypted;

    friend bool operator==(const ResolvedGamePackage&, const ResolvedGamePackage&) = default;
};

}  // namespace zentaris::formats
