#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// Writes the chunked texture packs games keep in "FRONTEND" and "GLOBAL": a table of 124-byte texture records and
// a blob of DXT blocks the records point into.
namespace tolvane::testing {

using Bytes = std::vector<std::uint8_t>;

inline void putU32(Bytes& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline Bytes chunk(std::uint32_t id, const Bytes& payload) {
    Bytes bytes;
    putU32(bytes, id);
    putU32(bytes, static_cast<std::uint32_t>(payload.size()));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

inline Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// One texture record: its name, size in pixels, format code (0x22 DXT1, 0x24 DXT3, 0x26 DXT5) and where its
// blocks lie in the blob.
struct PackedTexture {
    std::string name;
    int width;
    int height;
    std::uint8_t comp = 0x22;
    std::uint32_t offset = 0;
    std::uint32_t size = 8;
};

inline Bytes textureRecord(const PackedTexture& texture) {
    Bytes bytes(124, 0);
    std::memcpy(bytes.data() + 12, texture.name.data(), std::min<std::size_t>(texture.name.size(), 24));
    for (int i = 0; i < 4; ++i) bytes[48 + i] = static_cast<std::uint8_t>(texture.offset >> (8 * i));
    for (int i = 0; i < 4; ++i) bytes[56 + i] = static_cast<std::uint8_t>(texture.size >> (8 * i));
    bytes[68] = static_cast<std::uint8_t>(texture.width);
    bytes[69] = static_cast<std::uint8_t>(texture.width >> 8);
    bytes[70] = static_cast<std::uint8_t>(texture.height);
    bytes[71] = static_cast<std::uint8_t>(texture.height >> 8);
    bytes[74] = texture.comp;
    return bytes;
}

// A texture pack with the given records and texture data (after two groups of padding).
inline Bytes texturePack(const std::vector<PackedTexture>& textures, const Bytes& blob) {
    Bytes table;
    for (const PackedTexture& texture : textures) {
        const Bytes one = textureRecord(texture);
        table.insert(table.end(), one.begin(), one.end());
    }
    Bytes data = {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11};
    data.insert(data.end(), blob.begin(), blob.end());
    return chunk(0xB3300000,
                 joined({chunk(0xB3310000, chunk(0x33310004, table)), chunk(0xB3320000, chunk(0x33320002, data))}));
}

}  // namespace tolvane::testing
