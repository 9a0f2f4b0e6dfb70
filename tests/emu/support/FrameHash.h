#pragma once

#include <cstdint>
#include <vector>

namespace zentaris::testing {

// FNV-1a (64 bits) of a picture's bytes: a golden frame is checked in as this number once the picture has
// been looked at.
inline std::uint64_t frameHash(const std::vector<std::uint8_t>& pixels) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (auto byte : pixels) {
        hash ^= byte;
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

}  // namespace zentaris::testing
