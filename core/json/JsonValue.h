#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace tolvane::json {

struct JsonMember;
struct WriteOptions;

// The library's JSON value. Every number is a double. An object is an ordered list of members, not a map:
// members keep their insertion order, a key may occur more than once, and lookups see the first one.
class JsonValue {
public:
    enum class Kind { Null, Bool, Number, Str, Array, Object };
    using Array = std::vector<JsonValue>;
    using Object = std::vector<JsonMember>;

    // The constructors are defined below JsonMember: building the payload needs the member type complete.
    JsonValue();
    JsonValue(std::nullptr_t);
    JsonValue(bool value);
    JsonValue(double value);
    JsonValue(std::string value);
    JsonValue(std::string_view value);
    JsonValue(const char* value);
    JsonValue(Array value);
    JsonValue(Object value);
    // Counts, sizes and identifiers are stored as doubles, like every other number.
    template <typename Integer>
    requires(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>) JsonValue(Integer value);

    static JsonValue array();
    static JsonValue object();

    Kind kind() const { return static_cast<Kind>(payload_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Appends an element to an array.
    JsonValue& push(JsonValue element);
    // Appends a member to an object, after the members already there.
    JsonValue& add(std::string key, JsonValue value);

    // The value of the first member named `key` (compared byte for byte); absent for non-objects.
    const JsonValue* get(std::string_view key) const;

    std::optional<std::string_view> as_str() const;
    const Array* as_array() const;
    const Object* as_object() const;
    std::optional<bool> as_bool() const;
    std::optional<double> as_number() const;
    // Truncated toward zero and saturated to the signed 64-bit range; absent for non-finite numbers.
    std::optional<std::int64_t> as_i64() const;
    // Truncated toward zero and saturated at the unsigned maximum; absent below zero or when not finite.
    std::optional<std::uint64_t> as_u64() const;
    // As as_u64, and absent above 4294967295.
    std::optional<std::uint32_t> as_u32() const;

    void write_to(std::string& out) const;
    void write_to(std::string& out, const WriteOptions& options) const;
    std::string to_json_string() const;
    std::string to_json_string(const WriteOptions& options) const;

    friend bool operator==(const JsonValue&, const JsonValue&) = default;

private:
    std::variant<std::monostate, bool, double, std::string, Array, Object> payload_;
};

struct JsonMember {
    std::string key;
    JsonValue value;

    friend bool operator==(const JsonMember&, const JsonMember&) = default;
};

inline JsonValue::JsonValue() = default;
inline JsonValue JsonValue::array() { return JsonValue(Array{}); }
inline JsonValue JsonValue::object() { return JsonValue(Object{}); }
inline JsonValue::JsonValue(std::nullptr_t) {}
inline JsonValue::JsonValue(bool value) : payload_(value) {}
inline JsonValue::JsonValue(double value) : payload_(value) {}
inline JsonValue::JsonValue(std::string value) : payload_(std::move(value)) {}
inline JsonValue::JsonValue(std::string_view value) : payload_(std::string(value)) {}
inline JsonValue::JsonValue(const char* value) : payload_(std::string(value)) {}
inline JsonValue::JsonValue(Array value) : payload_(std::move(value)) {}
inline JsonValue::JsonValue(Object value) : payload_(std::move(value)) {}
template <typename Integer>
requires(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>) inline JsonValue::JsonValue(Integer value)
    : payload_(static_cast<double>(value)) {}

}  // namespace tolvane::json
