/*
 * Gives typed access to the variant behind a JSON value. The growing calls require the right kind
 * and throw on a mismatch, while the reading calls answer null or an absent optional. The integer
 * readers build on each other, from as_number through as_u64 to as_u32, so a check made early
 * holds for the later ones.
 */
#include "core/json/JsonValue.h"

#include <cmath>
#include <limits>

namespace tolvane::json {

// std::get throws std::bad_variant_access unless the value already is an array; a null value is
// not turned into one.
JsonValue& JsonValue::push(JsonValue element) {
    std::get<Array>(payload_).push_back(std::move(element));
    return *this;
}

JsonValue& JsonValue::add(std::string key, JsonValue value) {
    std::get<Object>(payload_).push_back(JsonMember{std::move(key), std::move(value)});
    return *this;
}

// The pointer refers into this object's member vector, so a later add may leave it dangling.
const JsonValue* JsonValue::get(std::string_view key) const {
    const Object* members = as_object();
    if (members == nullptr) return nullptr;
    for (const JsonMember& member : *members) {
        if (member.key == key) return &member.value;
    }
    return nullptr;
}

std::optional<std::string_view> JsonValue::as_str() const {
    if (const auto* text = std::get_if<std::string>(&payload_)) return std::string_view(*text);
    return std::nullopt;
}

const JsonValue::Array* JsonValue::as_array() const { return std::get_if<Array>(&payload_); }

const JsonValue::Object* JsonValue::as_object() const { return std::get_if<Object>(&payload_); }

std::optional<bool> JsonValue::as_bool() const {
    if (const auto* flag = std::get_if<bool>(&payload_)) return *flag;
    return std::nullopt;
}

std::optional<double> JsonValue::as_number() const {
    if (const auto* number = std::get_if<double>(&payload_)) return *number;
    return std::nullopt;
}

std::optional<std::int64_t> JsonValue::as_i64() const {
    const auto number = as_number();
    if (!number || !std::isfinite(*number)) return std::nullopt;
    const double truncated = std::trunc(*number);
    constexpr double twoTo63 = 9223372036854775808.0;
    // Casting a double outside the target range is undefined, so the limits are tested first. The
    // int64 maximum has no exact double, hence the comparison with 2^63 itself.
    if (truncated >= twoTo63) return std::numeric_limits<std::int64_t>::max();
    if (truncated <= -twoTo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(truncated);
}

std::optional<std::uint64_t> JsonValue::as_u64() const {
    const auto number = as_number();
    // Negative zero compares equal to zero and so counts as zero.
    if (!number || !std::isfinite(*number) || *number < 0.0) return std::nullopt;
    const double truncated = std::trunc(*number);
    constexpr double twoTo64 = 18446744073709551616.0;
    if (truncated >= twoTo64) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(truncated);
}

std::optional<std::uint32_t> JsonValue::as_u32() const {
    const auto value = as_u64();
    // Too large is absent here, not saturated: 4294967295.9 truncates and passes, 4294967296 does
    // not.
    if (!value || *value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

}  // namespace tolvane::json
