#pragma once

#include <cstdint>
#include <string>

namespace tolvane::steam {

// The pieces of a binary VDF document as Steam writes them, for building inputs by hand: a string field, a
// 32-bit field, the start of a nested map and the end of a map.
inline std::string vdfString(const std::string& key, const std::string& value) {
    return std::string("\x01", 1) + key + std::string("\0", 1) + value + std::string("\0", 1);
}
inline std::string vdfU32(const std::string& key, std::uint32_t value) {
    std::string out = std::string("\x02", 1) + key + std::string("\0", 1);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
    return out;
}
inline std::string vdfMap(const std::string& key) { return std::string("\0", 1) + key + std::string("\0", 1); }
inline const std::string kVdfMapEnd = "\x08";

}  // namespace tolvane::steam
