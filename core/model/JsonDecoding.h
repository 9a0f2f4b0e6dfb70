#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/JsonValue.h"

// Reading the JSON forms of the shared records. A record's `fromJson` throws DecodeError when the document does
// not hold a valid value; the failure of a nested value fails the whole document. `decodeOrAbsent` turns that
// into an absent result for callers that only need to know whether a document is usable.
namespace tolvane::model {

class DecodeError : public std::runtime_error {
public:
    enum class Kind { keyNotFound, typeMismatch, dataCorrupted };

    DecodeError(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The failure of a tagged variant whose object names no case, or more than one.
inline constexpr std::string_view kInvalidNumberOfKeys = "Invalid number of keys found, expected one.";

const json::JsonValue::Object& requireObject(const json::JsonValue& value);
const json::JsonValue::Array& requireArray(const json::JsonValue& value);
const json::JsonValue& requireMember(const json::JsonValue& object, std::string_view key);
// The member's value, or null for a member that is missing or null.
const json::JsonValue* optionalMember(const json::JsonValue& object, std::string_view key);

std::string requireString(const json::JsonValue& value);
bool requireBool(const json::JsonValue& value);
double requireDouble(const json::JsonValue& value);
// Whole numbers that fit the type; a fraction or an out-of-range value fails as corrupted data.
std::int64_t requireInt64(const json::JsonValue& value);
std::int32_t requireInt32(const json::JsonValue& value);
std::uint32_t requireUInt32(const json::JsonValue& value);
std::uint64_t requireUInt64(const json::JsonValue& value);
std::vector<std::string> requireStringArray(const json::JsonValue& value);
std::vector<double> requireDoubleArray(const json::JsonValue& value);

std::string requireStringMember(const json::JsonValue& object, std::string_view key);
bool requireBoolMember(const json::JsonValue& object, std::string_view key);
std::optional<std::string> optionalStringMember(const json::JsonValue& object, std::string_view key);

// Tagged variants: an object with exactly one member named after a case. Members naming no case are ignored.
struct TaggedCase {
    std::size_t index;
    const json::JsonValue& payload;  // always an object
};
TaggedCase requireTaggedCase(const json::JsonValue& value, std::initializer_list<std::string_view> caseNames);
// The unlabelled payload of a case, stored under "_0".
const json::JsonValue& requireUnlabelled(const json::JsonValue& payload);

json::JsonValue taggedCase(std::string_view caseName, json::JsonValue payload = json::JsonValue::object());
json::JsonValue unlabelled(json::JsonValue value);

template <typename Decode>
auto decodeOrAbsent(const json::JsonValue& value, Decode&& decode) -> std::optional<decltype(decode(value))> {
    try {
        return decode(value);
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}

}  // namespace tolvane::model
