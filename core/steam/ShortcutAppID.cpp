/*
 * Computes shortcut ids from a bitwise, table-free CRC-32.
 */
#include "core/steam/ShortcutAppID.h"

#include <string>

namespace tolvane::steam {

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        // The mask is all ones when the low bit is set and zero otherwise, which applies the
        // polynomial without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::uint32_t shortcutAppID(std::string_view quotedExecutable, std::string_view name) {
    std::string text(quotedExecutable);
    text += name;
    return crc32(text) | 0x80000000u;
}

}  // namespace tolvane::steam
