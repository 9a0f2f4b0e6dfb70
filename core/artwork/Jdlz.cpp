#include "core/artwork/Jdlz.h"

namespace tolvane::artwork {

namespace {
constexpr std::size_t kHeaderSize = 16;
}

bool hasJdlzMagic(std::span<const std::uint8_t> file) {
    return file.size() >= 4 && file[0] == 'J' && file[1] == 'D' && file[2] == 'L' && file[3] == 'Z';
}

std::optional<std::vector<std::uint8_t>> decompressJdlz(std::span<const std::uint8_t> file) {
    if (file.size() < kHeaderSize) return std::nullopt;
    const std::uint32_t length = file[8] | (file[9] << 8) | (file[10] << 16) | (std::uint32_t{file[11]} << 24);
    if (length == 0 || length > kJdlzLargestOutput) return std::nullopt;
    // Checked before the output is made in one allocation: 20 bytes could otherwise ask for 64 MiB.
    if (length > std::uint64_t{file.size()} * kJdlzLargestRatio) return std::nullopt;

    std::vector<std::uint8_t> output(length, 0);
    const std::size_t end = file.size();
    std::size_t written = 0;
    std::size_t read = kHeaderSize;
    unsigned flags = 1;      // one bit an operation: set for a match
    unsigned matchKind = 1;  // one bit a match: set for a near match
    while (written < length && read < end) {
        if (flags == 1) {
            if (read + 1 >= end) break;
            flags = file[read++] | 0x100u;
        }
        if (matchKind == 1) {
            if (read + 1 >= end) break;
            matchKind = file[read++] | 0x100u;
        }
        if (flags & 1u) {
            if (read + 1 >= end) break;
            const unsigned b0 = file[read];
            const unsigned b1 = file[read + 1];
            read += 2;
            std::size_t distance = 0;
            std::size_t count = 0;
            if (matchKind & 1u) {
                distance = (b0 & 0x0Fu) + 1;
                count = (((b0 & 0xF0u) << 4) | b1) + 3;
            } else {
                distance = (((b0 & 0xE0u) << 3) | b1) + 17;
                count = (b0 & 0x1Fu) + 3;
            }
            if (distance > written) return std::nullopt;
            // Byte by byte: the source may overlap what is being written.
            for (std::size_t i = 0; i < count && written < length; ++i, ++written) {
                output[written] = output[written - distance];
            }
            matchKind >>= 1;
        } else {
            output[written++] = file[read++];
        }
        flags >>= 1;
    }
    return output;
}

}  // namespace tolvane::artwork
