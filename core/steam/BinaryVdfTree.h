#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tolvane::steam {

class BinaryVdfValue;
using BinaryVdfMap = std::map<std::string, BinaryVdfValue, std::less<>>;

// One node of a binary key-value file read into memory: a map, a string, a 32-bit unsigned number, a
// single-precision number or a 64-bit number.
class BinaryVdfValue {
public:
    using MapPtr = std::shared_ptr<const BinaryVdfMap>;

    BinaryVdfValue(MapPtr map) : payload_(std::move(map)) {}
    BinaryVdfValue(std::string text) : payload_(std::move(text)) {}
    BinaryVdfValue(std::uint32_t number) : payload_(number) {}
    BinaryVdfValue(float number) : payload_(number) {}
    BinaryVdfValue(std::uint64_t number) : payload_(number) {}

    // The map, or null for any other kind.
    const BinaryVdfMap* asMap() const;
    const std::string* asString() const;
    // A 32-bit number as it stands, or a string read as an unsigned 32-bit decimal ("+" allowed, "-" only for
    // zero); absent for anything else.
    std::optional<std::uint32_t> asUInt32() const;

private:
    std::variant<MapPtr, std::string, std::uint32_t, float, std::uint64_t> payload_;
};

// The root map of binary key-value bytes. Maps nested 12 levels deep are kept empty and end the read; a value
// that runs past the end or an unknown type ends it too, keeping everything read before.
BinaryVdfMap parseBinaryVdf(std::span<const std::uint8_t> bytes);

// The value under `key`, or null.
const BinaryVdfValue* lookup(const BinaryVdfMap& map, std::string_view key);

}  // namespace tolvane::steam
