#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace tolvane::app::importer::fixtures {

// The smallest 64-bit little-endian ELF header of the given type, with one program header (PT_INTERP when
// `interpreter`).
inline std::string elf(std::uint16_t type, bool interpreter) {
    std::string bytes(64 + 56, '\0');
    bytes[0] = 0x7f, bytes[1] = 'E', bytes[2] = 'L', bytes[3] = 'F', bytes[4] = 2, bytes[5] = 1, bytes[6] = 1;
    bytes[16] = static_cast<char>(type);
    bytes[32] = 64;  // program headers right after the header
    bytes[54] = 56;  // one entry of 56 bytes
    bytes[56] = 1;
    bytes[64] = interpreter ? 3 : 1;
    return bytes;
}

inline std::filesystem::path executable(const testing::TempDir& dir, const std::string& name,
                                        const std::string& bytes) {
    const std::filesystem::path file = dir.write(name, bytes);
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file;
}

}  // namespace tolvane::app::importer::fixtures
