/*
 * Maps each encryption state to its fixed token and user-facing label through one shared table.
 */
#include "emu/formats/ResolvedGamePackage.h"

#include <array>

namespace zentaris::formats {
namespace {

struct StateTexts {
    std::string_view token;
    std::string_view label;
};

// The rows are indexed by the enum's numeric value, so they must stay in the order of its
// enumerators.
constexpr std::array<StateTexts, 5> kStates{{
    {"ready_unencrypted", "Unencrypted \u00B7 Ready"},
    {"homebrew_elf", "Homebrew Executable \u00B7 Ready"},
    {"retail_encrypted_drm", "Retail Encrypted (DRM / Console Keys)"},
    {"optical_disc_image", "Optical Disc Image"},
    {"cartridge_rom", "Cartridge ROM"},
}};

const StateTexts& texts_of(EncryptionState state) {
    const auto index = static_cast<std::size_t>(state);
    // A value beyond the table falls back to row 0, the unencrypted one.
    return kStates[index < kStates.size() ? index : 0];
}

}  // namespace

std::string_view token(EncryptionState state) { return texts_of(state).token; }

std::string_view label(EncryptionState state) { return texts_of(state).label; }

}  // namespace zentaris::formats
