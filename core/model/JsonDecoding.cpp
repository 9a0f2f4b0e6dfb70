/*
 * Provides the strict accessors with which the model types read JSON, and the helpers that write
 * tagged cases. The require functions either return a value of the requested type or throw a
 * DecodeError whose kind separates a wrong type, a missing key and corrupted data. Larger readers
 * are composed of smaller ones, so an error surfaces from the innermost check that failed.
 * Functions that return references point into the caller's value, which must outlive the result.
 */
#include "core/model/JsonDecoding.h"

#include <cmath>
#include <limits>

namespace tolvane::model {

using json::JsonValue;

namespace {

// Never returns, which allows the accessors to end with this call and no return statement.
[[noreturn]] void typeMismatch(std::string_view expected) {
    throw DecodeError(DecodeError::Kind::typeMismatch, "Expected to decode " + std::string(expected) + ".");
}

[[noreturn]] void notRepresentable(std::string_view type) {
    throw DecodeError(DecodeError::Kind::dataCorrupted,
                      "Parsed JSON number does not fit in " + std::string(type) + ".");
}

// Common check for the integer readers. The lower bound is inclusive and the upper one exclusive,
// so the limit can be a power of two that a double represents exactly.
double wholeNumber(const JsonValue& value, double lowest, double beyondHighest, std::string_view type) {
    const double number = requireDouble(value);
    // Must run before the callers cast, because converting an out-of-range double to an integer is
    // undefined behaviour. 3.0 passes, 12.5 differs from its truncation 12 and is refused, and NaN
    // and infinities fail the first test.
    if (!std::isfinite(number) || number != std::trunc(number) || number < lowest || number >= beyondHighest) {
        notRepresentable(type);
    }
    return number;
}

}  // namespace

const JsonValue::Object& requireObject(const JsonValue& value) {
    if (const auto* members = value.as_object()) return *members;
    typeMismatch("a dictionary");
}

const JsonValue::Array& requireArray(const JsonValue& value) {
    if (const auto* elements = value.as_array()) return *elements;
    typeMismatch("an array");
}

const JsonValue& requireMember(const JsonValue& object, std::string_view key) {
    // Checked first so that a non-object is reported as a type mismatch and not as a missing key.
    requireObject(object);
    if (const JsonValue* member = object.get(key)) return *member;
    throw DecodeError(DecodeError::Kind::keyNotFound, "No value associated with key \"" + std::string(key) + "\".");
}

const JsonValue* optionalMember(const JsonValue& object, std::string_view key) {
    requireObject(object);
    const JsonValue* member = object.get(key);
    // Null counts as absent here, unlike in requireMember, which returns a null member to the
    // caller.
    if (member == nullptr || member->isNull()) return nullptr;
    return member;
}

std::string requireString(const JsonValue& value) {
    if (const auto text = value.as_str()) return std::string(*text);
    typeMismatch("a string");
}

bool requireBool(const JsonValue& value) {
    if (const auto flag = value.as_bool()) return *flag;
    typeMismatch("a boolean");
}

double requireDouble(const JsonValue& value) {
    if (const auto number = value.as_number()) return *number;
    typeMismatch("a number");
}

std::int64_t requireInt64(const JsonValue& value) {
    // The highest Int64, 9223372036854775807, has no exact double, so the bound is the next value,
    // 9223372036854775808, and is excluded. The lowest value is exact and allowed.
    return static_cast<std::int64_t>(wholeNumber(value, -9223372036854775808.0, 9223372036854775808.0, "Int64"));
}

std::int32_t requireInt32(const JsonValue& value) {
    return static_cast<std::int32_t>(wholeNumber(value, -2147483648.0, 2147483648.0, "Int32"));
}

std::uint32_t requireUInt32(const JsonValue& value) {
    // 4294967295 is accepted and 4294967296 is refused, as is -1.
    return static_cast<std::uint32_t>(wholeNumber(value, 0.0, 4294967296.0, "UInt32"));
}

std::uint64_t requireUInt64(const JsonValue& value) {
    return static_cast<std::uint64_t>(wholeNumber(value, 0.0, 18446744073709551616.0, "UInt64"));
}

std::vector<std::string> requireStringArray(const JsonValue& value) {
    std::vector<std::string> texts;
    // One element of another type fails the whole array; no partial list is returned. An empty
    // array gives an empty vector.
    for (const JsonValue& element : requireArray(value)) texts.push_back(requireString(element));
    return texts;
}

std::vector<double> requireDoubleArray(const JsonValue& value) {
    std::vector<double> numbers;
    for (const JsonValue& element : requireArray(value)) numbers.push_back(requireDouble(element));
    return numbers;
}

std::string requireStringMember(const JsonValue& object, std::string_view key) {
    return requireString(requireMember(object, key));
}

bool requireBoolMember(const JsonValue& object, std::string_view key) {
    return requireBool(requireMember(object, key));
}

std::optional<std::string> optionalStringMember(const JsonValue& object, std::string_view key) {
    // Only absence or null gives nullopt; a member of another type, such as a number, still
    // throws.
    if (const JsonValue* member = optionalMember(object, key)) return requireString(*member);
    return std::nullopt;
}

// Finds the one member whose key is among caseNames and returns its position in that list with the
// payload. For {"vm": {}} and the names "wine", "vm" the index is 1. Callers switch on this index,
// so the order of the names matters to them.
TaggedCase requireTaggedCase(const JsonValue& value, std::initializer_list<std::string_view> caseNames) {
    const JsonValue::Object& members = requireObject(value);
    const JsonValue* payload = nullptr;
    std::size_t index = 0;
    std::size_t counted = 0;
    // Looks at all members instead of stopping at the first match, so that a second case key is
    // noticed. Keys outside caseNames are not counted and therefore do no harm.
    for (const json::JsonMember& member : members) {
        std::size_t caseIndex = 0;
        for (std::string_view name : caseNames) {
            if (member.key == name) {
                ++counted;
                payload = &member.value;
                index = caseIndex;
                break;
            }
            ++caseIndex;
        }
    }
    // With "wine" and "vm" both present the count is 2, and with neither it is 0; both throw. Past
    // this line payload is not null, which the dereference below relies on.
    if (counted != 1) throw DecodeError(DecodeError::Kind::typeMismatch, std::string(kInvalidNumberOfKeys));
    // A payload must be an object even for a case without data, so {"ready": true} is a type
    // mismatch.
    requireObject(*payload);
    return TaggedCase{index, *payload};
}

// Undoes unlabelled: it takes the single value of a case from the "_0" key and throws keyNotFound
// if that key is missing.
const JsonValue& requireUnlabelled(const JsonValue& payload) { return requireMember(payload, "_0"); }

// Produces the form that requireTaggedCase reads. The payload has to be an object, so a bare
// string or number goes through unlabelled first.
JsonValue taggedCase(std::string_view caseName, JsonValue payload) {
    JsonValue object = JsonValue::object();
    object.add(std::string(caseName), std::move(payload));
    return object;
}

JsonValue unlabelled(JsonValue value) {
    JsonValue object = JsonValue::object();
    object.add("_0", std::move(value));
    return object;
}

}  // namespace tolvane::model
