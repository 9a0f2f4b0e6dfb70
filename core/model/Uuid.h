#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/JsonValue.h"

namespace tolvane::model {

// A 128-bit identity, written as 36 characters: upper-case hexadecimal groups of 8, 4, 4, 4 and 12 digits.
class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}
    // A random (version 4) identity from the system's random device.
    static Uuid random();
    // Accepts upper- and lower-case digits; absent for anything but the 36-character hyphenated form.
    static std::optional<Uuid> parse(std::string_view text);

    const Bytes& bytes() const { return bytes_; }
    std::string text() const;

    json::JsonValue toJson() const { return json::JsonValue(text()); }
    // Throws DecodeError (corrupted data) for a string that is not a UUID.
    static Uuid fromJson(const json::JsonValue& value);

    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    Bytes bytes_;
};

}  // namespace tolvane::model
