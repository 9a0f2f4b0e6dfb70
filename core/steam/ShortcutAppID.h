#pragma once

#include <cstdint>
#include <string_view>

namespace tolvane::steam {

// The standard reflected CRC-32 of IEEE 802.3 (zlib's): polynomial 0xEDB88320, initial value and final
// complement 0xFFFFFFFF. No bytes give 0.
std::uint32_t crc32(std::string_view bytes);

// The application id Steam gives a non-Steam shortcut: the CRC-32 of the quoted executable path followed
// directly by the shortcut's name, with the highest bit set.
std::uint32_t shortcutAppID(std::string_view quotedExecutable, std::string_view name);

}  // namespace tolvane::steam
