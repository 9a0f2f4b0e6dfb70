/*
 * Pins down what the typed accessors of a JsonValue give back. A table puts each value through
 * three integer accessors, which can disagree on it: 4294967296.0 fits 64 bits but not 32. Single
 * tests then ask a value for the wrong kind, which must give nothing instead of a conversion, and
 * look members up by key.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "core/json/JsonValue.h"

namespace tolvane::json {
namespace {

struct IntegerCase {
    const char* name;
    JsonValue value;
    std::optional<std::int64_t> i64;
    std::optional<std::uint64_t> u64;
    std::optional<std::uint32_t> u32;

    // GoogleTest finds this by argument-dependent lookup and prints the name for a case, not the
    // raw bytes of the struct.
    friend void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.name; }
};

constexpr auto kNone = std::nullopt;
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();

class JsonIntegerAccessors : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(JsonIntegerAccessors, TruncateSaturateOrGiveAbsent) {
    const IntegerCase& c = GetParam();
    EXPECT_EQ(c.value.as_i64(), c.i64);
    EXPECT_EQ(c.value.as_u64(), c.u64);
    EXPECT_EQ(c.value.as_u32(), c.u32);
}

INSTANTIATE_TEST_SUITE_P(
    Integers, JsonIntegerAccessors,
    ::testing::Values(IntegerCase{"Positive", 2.9, 2, 2u, 2u}, IntegerCase{"Negative", -2.9, -2, kNone, kNone},
                      IntegerCase{"NegativeZero", -0.0, 0, 0u, 0u}, IntegerCase{"SmallNegative", -0.5, 0, kNone, kNone},
                      IntegerCase{"SevenPointNine", 7.9, 7, 7u, 7u},
                      IntegerCase{"U32Max", 4294967295.0, 4294967295, 4294967295u, 4294967295u},
                      IntegerCase{"U32MaxPlusOne", 4294967296.0, 4294967296, 4294967296u, kNone},
                      IntegerCase{"Huge", 1e30, kI64Max, kU64Max, kNone},
                      IntegerCase{"HugeNegative", -1e30, kI64Min, kNone, kNone},
                      IntegerCase{"Infinity", std::numeric_limits<double>::infinity(), kNone, kNone, kNone},
                      IntegerCase{"NaN", std::numeric_limits<double>::quiet_NaN(), kNone, kNone, kNone},
                      IntegerCase{"Text", "12", kNone, kNone, kNone}, IntegerCase{"Bool", true, kNone, kNone, kNone},
                      IntegerCase{"Null", nullptr, kNone, kNone, kNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonAccessors, KindMismatchesGiveAbsent) {
    const JsonValue array(JsonValue::Array{1, 2});
    EXPECT_EQ(array.get("a"), nullptr);
    EXPECT_FALSE(array.as_str());
    EXPECT_FALSE(array.as_object());
    ASSERT_NE(array.as_array(), nullptr);
    EXPECT_EQ(array.as_array()->size(), 2u);

    const JsonValue text("hello");
    EXPECT_EQ(text.as_str(), "hello");
    EXPECT_EQ(text.as_array(), nullptr);
    EXPECT_FALSE(text.as_bool());
    EXPECT_EQ(JsonValue(false).as_bool(), false);
}

TEST(JsonAccessors, GetComparesKeysByteForByte) {
    JsonValue object = JsonValue::object();
    // The length 5 carries the key past its zero byte; built from the literal alone it would end
    // after "na".
    object.add("name", 1).add(std::string("na\0me", 5), 2).add("Name", 3);
    EXPECT_EQ(*object.get("name")->as_u32(), 1u);
    EXPECT_EQ(*object.get(std::string("na\0me", 5))->as_u32(), 2u);
    EXPECT_EQ(*object.get("Name")->as_u32(), 3u);
    EXPECT_EQ(object.get("nam"), nullptr);
    EXPECT_EQ(object.get("names"), nullptr);
}

}  // namespace
}  // namespace tolvane::json
