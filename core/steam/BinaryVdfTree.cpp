/*
 * Builds a tree of shared, immutable maps from binary key-value bytes by recursive descent, and
 * gives typed access to its nodes. Each map level reads entries until its end byte and hands its
 * caller the offset to resume at. Damage is signalled by an offset equal to the data size, which
 * makes each enclosing loop finish as well, so partial maps are still stored in their parents.
 */
#include "core/steam/BinaryVdfTree.h"

#include <bit>
#include <limits>

#include "core/steam/BinaryKeyValues.h"
#include "core/steam/TextVdf.h"

namespace tolvane::steam {
namespace {

using binkv::Bytes;

// Bounds the recursion, since the nesting depth comes from the input.
constexpr int kMaxTreeDepth = 12;

struct MapRead {
    BinaryVdfMap map;
    // Where the enclosing map continues; the data size ends the whole read.
    std::size_t next;
};

MapRead readMap(Bytes data, std::size_t offset, int depth) {
    MapRead out{{}, data.size()};
    if (depth >= kMaxTreeDepth) return out;
    const auto stop = [&] {
        out.next = data.size();
        return std::move(out);
    };
    while (offset < data.size()) {
        const std::uint8_t type = data[offset];
        // A lone last byte has no room for a key, so it closes the map like an end byte.
        if (type == binkv::kEnd || offset + 1 == data.size()) {
            out.next = offset + 1;
            return out;
        }
        const std::optional<std::size_t> keyEnd = binkv::findZero(data, offset + 1);
        if (!keyEnd) {
            out.next = offset + 1;
            return out;
        }
        std::string key = binkv::decodeText(binkv::rawText(data, offset + 1, *keyEnd));
        const std::size_t valueAt = *keyEnd + 1;
        if (type == binkv::kMap) {
            MapRead nested = readMap(data, valueAt, depth + 1);
            // A repeated key replaces the earlier value, for maps and scalars alike.
            out.map.insert_or_assign(std::move(key),
                                     BinaryVdfValue(std::make_shared<const BinaryVdfMap>(std::move(nested.map))));
            // In 00 61 00 08 08 the nested map starts at 3, its end byte yields 4, and the outer
            // map reads its own end byte there.
            offset = nested.next;
            continue;
        }
        const std::optional<std::size_t> end = binkv::scalarValueEnd(data, valueAt, type);
        if (!end) return stop();
        switch (type) {
        case binkv::kString:
            // The returned end lies past the terminating zero, so one byte is taken off.
            out.map.insert_or_assign(std::move(key),
                                     BinaryVdfValue(binkv::decodeText(binkv::rawText(data, valueAt, *end - 1))));
            break;
        case binkv::kInt32:
            out.map.insert_or_assign(std::move(key), BinaryVdfValue(binkv::readU32(data, valueAt)));
            break;
        case binkv::kFloat32:
            // The four bytes are the float's bit pattern, so they are reinterpreted, not converted
            // as a number.
            out.map.insert_or_assign(std::move(key),
                                     BinaryVdfValue(std::bit_cast<float>(binkv::readU32(data, valueAt))));
            break;
        // Both kinds are stored unsigned; a signed -1 becomes 18446744073709551615.
        case binkv::kUInt64:
        case binkv::kInt64:
            out.map.insert_or_assign(std::move(key), BinaryVdfValue(binkv::readU64(data, valueAt)));
            break;
        default:
            // Pointers, colours and wide strings carry nothing the readers use: their bytes are skipped.
            break;
        }
        offset = *end;
    }
    return out;
}

}  // namespace

const BinaryVdfMap* BinaryVdfValue::asMap() const {
    const MapPtr* map = std::get_if<MapPtr>(&payload_);
    return map != nullptr ? map->get() : nullptr;
}

const std::string* BinaryVdfValue::asString() const { return std::get_if<std::string>(&payload_); }

std::optional<std::uint32_t> BinaryVdfValue::asUInt32() const {
    if (const auto* number = std::get_if<std::uint32_t>(&payload_)) return *number;
    const std::string* text = asString();
    if (text == nullptr) return std::nullopt;
    // The limit of 0 lets "-0" through as 0 and makes "-5" absent; the test for a plus sign turns
    // down "-+0".
    if (text->starts_with('-')) {
        const std::optional<std::uint64_t> zero = parseUnsignedDecimal(std::string_view(*text).substr(1), 0);
        if (zero && !std::string_view(*text).substr(1).starts_with('+')) return 0;
        return std::nullopt;
    }
    const auto value = parseUnsignedDecimal(*text, std::numeric_limits<std::uint32_t>::max());
    if (!value) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

BinaryVdfMap parseBinaryVdf(std::span<const std::uint8_t> bytes) { return readMap(bytes, 0, 0).map; }

const BinaryVdfValue* lookup(const BinaryVdfMap& map, std::string_view key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace tolvane::steam
