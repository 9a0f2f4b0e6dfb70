/*
 * Finds where each scalar value ends, so that a reader can step over values it does not use, and
 * cleans up key and string text.
 */
#include "core/steam/BinaryKeyValues.h"

#include "core/text/Utf8.h"

namespace tolvane::steam::binkv {

std::optional<std::size_t> scalarValueEnd(Bytes data, std::size_t offset, std::uint8_t type) {
    std::size_t size = 0;
    switch (type) {
    case kString: {
        const std::optional<std::size_t> zero = findZero(data, offset);
        if (!zero) return std::nullopt;
        return *zero + 1;
    }
    case kWideString:
        // Moves by whole code units: 41 00 00 00 ends after four bytes, not at the zero pair
        // straddling two units.
        for (std::size_t at = offset; at + 2 <= data.size(); at += 2) {
            if (data[at] == 0 && data[at + 1] == 0) return at + 2;
        }
        return std::nullopt;
    case kInt32:
    case kFloat32:
    case kPointer:
    case kColor: size = 4; break;
    case kUInt64:
    case kInt64: size = 8; break;
    default: return std::nullopt;
    }
    // Checking the offset first keeps the unsigned subtraction from wrapping.
    if (offset > data.size() || data.size() - offset < size) return std::nullopt;
    return offset + size;
}

std::string decodeText(std::string_view raw) { return text::toValidUtf8(raw); }

}  // namespace tolvane::steam::binkv
