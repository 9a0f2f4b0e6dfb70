/*
 * Compares what the resolver says about a CHD disc image with what chdman reports for the same
 * file. The test builds a small CD image, converts it, and parses the report text to form the
 * expected layout line, so the expectation follows the installed chdman.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <sstream>

#include "emu/formats/PackageResolver.h"
#include "tests/emu/formats/FormatFixtures.h"
#include "tests/support/TempDir.h"

namespace zentaris::formats {
namespace {

// The value after "<label>:" in chdman's report, digits only (it groups thousands with commas).
std::uint64_t reportedNumber(const std::string& report, std::string_view label) {
    // Reads to the end of the line and keeps the digits, so "7,344,000 bytes" becomes 7344000. A
    // second number on the same line would be appended to the first. Without digits the result is
    // 0.
    const auto at = report.find(std::string(label) + ":");
    std::string digits;
    for (std::size_t i = at + label.size() + 1; i < report.size() && report[i] != '\n'; ++i) {
        if (report[i] >= '0' && report[i] <= '9') digits += report[i];
    }
    std::uint64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

TEST(ChdImage, CreatedByChdmanAgreesWithChdmanInfo) {
    tolvane::testing::TempDir dir;
    // 3000 sectors of 2352 bytes, the sector size the cue sheet declares for its track.
    dir.write("disc.bin", std::string(2352 * 3000, '\x11'));
    dir.write("disc.cue", "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
    const auto chd = dir.path() / "Disc_Game.chd";
    const auto created =
        testing::runTool({"chdman", "createcd", "-i", (dir.path() / "disc.cue").string(), "-o", chd.string()});
    ASSERT_EQ(created.status, 0) << created.output;
    const auto info = testing::runTool({"chdman", "info", "-i", chd.string()});
    ASSERT_EQ(info.status, 0) << info.output;
    ASSERT_NE(info.output.find("File Version: 5"), std::string::npos);

    const auto resolved = resolve_path(chd);
    ASSERT_TRUE(resolved.ok());
    const RomMetadata& m = resolved.value->metadata;
    const std::uint64_t logical = reportedNumber(info.output, "Logical size");
    // Rounds to the nearest whole number of 1048576-byte units; 7344000 bytes are about 7.004 and
    // give 7.
    const auto megabytes = static_cast<std::uint64_t>(std::round(static_cast<double>(logical) / 1048576.0));
    // The label with its colon is 12 characters long, so the stream starts just after it.
    std::istringstream compression(info.output.substr(info.output.find("Compression:") + 12));
    std::string codes;
    // Words split at spaces, and a codec code is a four-character word without brackets. From
    // "cdlz (CD LZMA), cdzl (CD Deflate)" this keeps cdlz and cdzl and joins them as "cdlz/cdzl".
    for (std::string word; compression >> word && word.find('\n') == std::string::npos;) {
        if (word.size() == 4 && word.find('(') == std::string::npos && word.find(')') == std::string::npos) {
            codes += (codes.empty() ? "" : "/") + word;
        }
        // Descriptions in the middle of the list end in "),", so a closing bracket right before a
        // newline marks the last one. Reading on would pick up four-letter words from later lines.
        if (word.back() == ')' && compression.peek() == '\n') break;
    }
    // The bytes C2 B7 are the middle dot in UTF-8.
    EXPECT_EQ(m.layout, "CHD v5 \xC2\xB7 " + std::to_string(megabytes) + " MB logical \xC2\xB7 " + codes);
    EXPECT_EQ(m.game_id, "CHD-v5");
    EXPECT_EQ(m.system, ConsoleSystem::Ps1);
    // The title comes from the file name, with the underscore turned into a space.
    EXPECT_EQ(m.title, "Disc Game");
    EXPECT_EQ(m.file_size_bytes, std::filesystem::file_size(chd));
    EXPECT_EQ(resolved.value->encryption_state, EncryptionState::OpticalDiscImage);
}

}  // namespace
}  // namespace zentaris::formats
