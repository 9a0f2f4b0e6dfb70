#pragma once

#include <cstdint>
#include <span>

namespace tolvane::testing {

// FNV-1a over a picture's bytes: golden frames are checked in as this number once they have been looked at.
inline std::uint64_t frame_hash(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

}  // namespace tolvane::testing
