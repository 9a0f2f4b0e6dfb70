#include "core/artwork/Jdlz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::artwork {
namespace {

std::vector<std::uint8_t> packed(std::uint32_t declared, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> file = {'J', 'D', 'L', 'Z', 2, 0x10, 0, 0};
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(declared >> (8 * i)));
    file.insert(file.end(), {0, 0, 0, 0});
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Jdlz, HeaderAloneGivesTheDeclaredLengthOfZeros) {
    const auto output = decompressJdlz(packed(100, {}));
    ASSERT_TRUE(output);
    EXPECT_EQ(*output, std::vector<std::uint8_t>(100, 0));
}

TEST(Jdlz, RefusesBadHeaders) {
    EXPECT_FALSE(decompressJdlz(packed(0, {0, 0, 'a'})));
    EXPECT_FALSE(decompressJdlz(packed(kJdlzLargestOutput + 1, std::vector<std::uint8_t>(1 << 20, 0))));
    EXPECT_TRUE(decompressJdlz(packed(kJdlzLargestOutput, std::vector<std::uint8_t>(1 << 20, 0))));
    const auto shortHeader = packed(10, {});
    EXPECT_FALSE(decompressJdlz(std::span(shortHeader).first(15)));
}

// The output is bounded by the input: a few bytes declaring 64 MiB once made a buffer that large.
TEST(Jdlz, ADeclaredLengthBeyondWhatTheFileCouldHoldIsRefused) {
    const auto twenty = packed(kJdlzLargestOutput, {0x01, 0x01, 0x00, 0x00});
    ASSERT_EQ(twenty.size(), 20U);
    EXPECT_FALSE(decompressJdlz(twenty));
    EXPECT_TRUE(decompressJdlz(packed(20 * kJdlzLargestRatio, {0x00, 0x00, 'a', 'b'})));
    EXPECT_FALSE(decompressJdlz(packed(20 * kJdlzLargestRatio + 1, {0x00, 0x00, 'a', 'b'})));

    // A literal and eight near matches of distance 1 and 4098 bytes each, the longest a match can be: 20 bytes of
    // body unpack to 32,785.
    std::vector<std::uint8_t> body = {0xFE, 0xFF, 'z'};  // flags: a literal, seven matches; all matches near
    for (int i = 0; i < 7; ++i) body.insert(body.end(), {0xF0, 0xFF});
    body.insert(body.end(), {0x01, 0xF0, 0xFF});  // flags: one more match
    const auto largest = packed(1 + 8 * 4098, body);
    const auto output = decompressJdlz(largest);
    ASSERT_TRUE(output);
    EXPECT_EQ(*output, std::vector<std::uint8_t>(1 + 8 * 4098, 'z'));
    EXPECT_LE(output->size(), largest.size() * kJdlzLargestRatio);
}

TEST(Jdlz, LiteralsAndANearMatchThatOverlapsItsSource) {
    // Flags: three literals then a match; the match is near: distance 3, 6 bytes.
    const auto output = decompressJdlz(packed(9, {0x08, 0x01, 'a', 'b', 'c', 0x02, 0x03}));
    ASSERT_TRUE(output);
    EXPECT_EQ(text(*output), "abcabcabc");
}

TEST(Jdlz, AFarMatchAfterTheFlagBytesReload) {
    std::vector<std::uint8_t> body = {0x00, 0x00};  // eight literals; the first match is far
    for (char c = 'A'; c < 'I'; ++c) body.push_back(static_cast<std::uint8_t>(c));
    body.push_back(0x00);  // eight more literals
    for (char c = 'I'; c < 'Q'; ++c) body.push_back(static_cast<std::uint8_t>(c));
    body.push_back(0x02);  // a literal, then a match
    body.push_back('Q');
    body.insert(body.end(), {0x00, 0x00});  // distance 17, 3 bytes
    const auto output = decompressJdlz(packed(20, body));
    ASSERT_TRUE(output);
    EXPECT_EQ(text(*output), "ABCDEFGHIJKLMNOPQABC");
}

TEST(Jdlz, AMatchBeforeTheStartOfTheOutputFails) { EXPECT_FALSE(decompressJdlz(packed(10, {0x01, 0x01, 0x00, 0x00}))); }

TEST(Jdlz, AMatchLongerThanTheRoomLeftEndsAtTheDeclaredLength) {
    // One literal, then a near match of distance 1 and 4098 bytes into 5 bytes of room.
    const auto output = decompressJdlz(packed(5, {0x02, 0x01, 'z', 0xF0, 0xFF, 'q', 'q'}));
    ASSERT_TRUE(output);
    EXPECT_EQ(text(*output), "zzzzz");
}

TEST(Jdlz, AFlagByteAtTheEndStopsAndLeavesZeros) {
    std::vector<std::uint8_t> body = {0x00, 0x00, '1', '2', '3', '4', '5', '6', '7', '8', 0x00};
    const auto output = decompressJdlz(packed(10, body));
    ASSERT_TRUE(output);
    EXPECT_EQ(text(*output), std::string("12345678\0\0", 10));
    const auto lone = decompressJdlz(packed(3, {0x00}));
    ASSERT_TRUE(lone);
    EXPECT_EQ(*lone, std::vector<std::uint8_t>(3, 0));
}

TEST(Jdlz, MagicIsTestedApart) {
    EXPECT_TRUE(hasJdlzMagic(packed(1, {})));
    const std::vector<std::uint8_t> raw = {0x00, 0x00, 0x30, 0xB3};
    EXPECT_FALSE(hasJdlzMagic(raw));
}

}  // namespace
}  // namespace tolvane::artwork
