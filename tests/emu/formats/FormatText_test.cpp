/*
 * Table tests for three text helpers: json_escape prepares a string for a JSON document,
 * clean_ascii reads fixed-width header fields, and fallback_title_from_filename makes a title from
 * a path. Each table mixes ordinary input with empty, padded and malformed text.
 */
#include "emu/formats/FormatText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentaris::formats {
namespace {

using namespace std::string_literals;

TEST(JsonEscape, EscapesWhatJsonNeedsAndKeepsTheRest) {
    struct Case {
        std::string input;
        std::string expected;
    };
    // Valid UTF-8, the slash and 0x7F pass through unchanged. The zero is added as a separate
    // character because a literal passed as a C string would end there.
    const std::vector<Case> cases = {
        {"", ""},
        {"plain", "plain"},
        {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\games", "C:\\\\games"},
        {"caf\xC3\xA9/x", "caf\xC3\xA9/x"},
        {"del\x7F", "del\x7F"},
        // Control characters are written as \u escapes instead of being lost.
        {"v\vf\fn"s + '\0' + "!", "v\\u000bf\\fn\\u0000!"},
        {"\x01\x1F", "\\u0001\\u001f"},
        // Broken UTF-8 is replaced, so the document stays valid.
        {"bad\xFFok", "bad\xEF\xBF\xBDok"},
    };
    for (const Case& c : cases) EXPECT_EQ(json_escape(c.input), c.expected) << c.input;
}

TEST(CleanAscii, KeepsPrintableAsciiUpToTheFirstZero) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string expected;
    };
    // Bytes outside 0x20 to 0x7E are dropped and their neighbours join, then outer spaces go: two
    // spaces, T, 0x01, U, two spaces gives TU.
    const std::vector<Case> cases = {
        {{0x41, 0x42, 0x00, 0x43, 0x44}, "AB"},
        {{0x20, 0x20, 0x54, 0x01, 0x55, 0x20, 0x20}, "TU"},
        {std::vector<std::uint8_t>(48, 0x20), ""},
        {{0xC3, 0xA9}, ""},
        {{}, ""},
        {{0x7F, 0x41, 0x80, 0x42, 0xFF}, "AB"},
    };
    for (const Case& c : cases) EXPECT_EQ(clean_ascii(c.bytes), c.expected);
}

TEST(FallbackTitle, UsesTheStemWithUnderscoresAsSpaces) {
    struct Case {
        std::string input;
        std::string expected;
    };
    // Only the last extension is removed, and a leading dot does not start one. Underscores become
    // spaces before trimming, so a stem of only underscores ends up empty.
    const std::vector<Case> cases = {
        {"/roms/Super_Game_(USA).sfc", "Super Game (USA)"},
        {"Super_Game_(USA).sfc", "Super Game (USA)"},
        {"a.b.c.iso", "a.b.c"},
        {"___.gba", ""},
        {"/games/Disc Folder/", "Disc Folder"},
        {"/games/Disc Folder/.", "Disc Folder"},
        {".hidden", ".hidden"},
        {"noext", "noext"},
        {"  spaced_ .nes", "spaced"},
        {"/", "/"},
        {"", ""},
        // A stem that is not UTF-8 falls back to the whole text.
        {"/x/bad\xFF.nes", "/x/bad\xFF.nes"},
    };
    for (const Case& c : cases) EXPECT_EQ(fallback_title_from_filename(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace zentaris::formats
