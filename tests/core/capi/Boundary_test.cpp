/*
 * Checks the helpers between C callers and the C++ core: reading incoming text and bytes, handing
 * out strings, and keeping exceptions from crossing into C. Absent input is kept apart from empty
 * input throughout.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/capi/Boundary.h"
#include "core/capi/tolvane.h"

namespace tolvane::capi {
namespace {

TEST(CBoundary, AbsentTextIsNullOrInvalidUtf8) {
    EXPECT_FALSE(readText(nullptr));
    // C3 opens a two-byte character that never finishes; C0 AF is an overlong slash. Both are
    // invalid UTF-8.
    EXPECT_FALSE(readText("caf\xC3"));
    EXPECT_FALSE(readText("\xC0\xAF"));
    EXPECT_EQ(readText(""), "");
    EXPECT_EQ(readText("caf\xC3\xA9"), "caf\xC3\xA9");

    EXPECT_EQ(textOr(nullptr, "Request failed."), "Request failed.");
    EXPECT_EQ(textOr("\xFF", "Request failed."), "Request failed.");
    EXPECT_EQ(textOr("", "Request failed."), "");
}

TEST(CBoundary, ByteBuffersAreAbsentOnlyForNull) {
    const std::uint8_t bytes[] = {1, 2, 3};
    EXPECT_FALSE(readBytes(nullptr, 3));
    ASSERT_TRUE(readBytes(bytes, 0));
    EXPECT_TRUE(readBytes(bytes, 0)->empty());
    EXPECT_EQ(readBytes(bytes, 3)->size(), 3u);
}

TEST(CBoundary, HandedOutTextsLoseTheirNulBytes) {
    // The explicit length 6 keeps the inner NULs, which would otherwise end the C string after a.
    char* text = handOutText(std::string("a\0b\0\0c", 6));
    EXPECT_STREQ(text, "abc");
    tolvane_string_free(text);

    json::JsonValue document = json::JsonValue::object();
    document.add("name", std::string("x\0y", 3));
    char* json = handOutJson(document);
    EXPECT_STREQ(json, R"({"name":"x\u0000y"})");
    tolvane_string_free(json);
}

TEST(CBoundary, GuardTurnsFailuresIntoTheFailureValue) {
    EXPECT_EQ(guarded<int>(-1, [] { return 1; }), 1);
    EXPECT_EQ(guarded<int>(-1, []() -> int { throw std::runtime_error("inside a family"); }), -1);
    EXPECT_EQ(guarded<char*>(nullptr, []() -> char* { throw 42; }), nullptr);
    // Running out of memory is the exception: it ends the process instead of returning the failure
    // value.
    EXPECT_DEATH(guarded<int>(0, []() -> int { throw std::bad_alloc(); }), "");
}

}  // namespace
}  // namespace tolvane::capi
