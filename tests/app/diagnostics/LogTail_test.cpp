/*
 * Checks readTail, which returns the end of a log bounded by a number of bytes and a number of
 * lines. The parameterised suite writes each sample to a file and compares the result with the
 * same cut made by a shell script, so the two implementations check each other. The plain tests
 * then pin the edges by literal values: the exact window size, a split character, a file replaced
 * under the same path, and a path that can't be read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/diagnostics/LogTail.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace {

using tolvane::app::diagnostics::kLaunchLogTailBytes;
using tolvane::app::diagnostics::kLaunchLogTailLines;
using tolvane::app::diagnostics::readTail;
using tolvane::testing::TempDir;

// Sample sizes are derived from the real limit, so the edge cases stay on the edge if the limit
// changes.
constexpr std::size_t kWindow = kLaunchLogTailBytes;

// Numbered lines ("wine line 1", "wine line 2", ...) each ended by `ending`, up to exactly `size` bytes (the
// last line cut where the size ends).
std::string numberedLines(std::size_t size, std::string_view ending) {
    std::string text;
    for (int number = 1; text.size() < size; ++number) {
        text += "wine line " + std::to_string(number);
        text += ending;
    }
    // The loop stops at or past the size, so this cut makes the length exact; it may leave the
    // last line without its ending, or with half of a CRLF.
    text.resize(size);
    return text;
}

// The same tail cut by coreutils (tail, sed, tr, grep) from the file.
std::string oracleTail(const TempDir& dir, const std::filesystem::path& file, std::size_t lines) {
    const std::filesystem::path output = dir.path() / "oracle.out";
    const int status = tolvane::testing::runTool(
        {"sh", tolvane::testing::testDataPath("app/diagnostics/fixtures/tail-oracle.sh").string(), file.string(),
         std::to_string(kWindow), std::to_string(lines)},
        dir.path(), output);
    // A failed script is recorded here but doesn't end the test, so the caller's comparison still
    // runs and may report a second failure.
    EXPECT_EQ(status, 0);
    std::string text = tolvane::testing::readFile(output);
    // The script's output may end with a line feed, whereas readTail returns its last line without
    // one. Just one is removed, so a surplus blank line would still show up as a difference.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

struct TailCase {
    const char* name;
    std::string contents;
};

class LogTailOracle : public testing::TestWithParam<TailCase> {};

TEST_P(LogTailOracle, MatchesCoreutils) {
    const TempDir dir;
    const auto file = dir.write("last-launch.log", GetParam().contents);
    const std::string tail = readTail(file, kLaunchLogTailBytes, kLaunchLogTailLines);
    EXPECT_EQ(tail, oracleTail(dir, file, kLaunchLogTailLines)) << GetParam().name;
    // These two hold whatever the script answers: line endings come out as single line feeds, and
    // empty lines are dropped.
    EXPECT_EQ(tail.find('\r'), std::string::npos);
    EXPECT_EQ(tail.find("\n\n"), std::string::npos);
}

std::string thousandLinesWithBlanks() {
    std::string text;
    // Each numbered line is followed by an empty line and one holding a single space, to test both
    // kinds of blank against the line limit.
    for (int number = 1; number <= 1000; ++number) text += "line " + std::to_string(number) + "\n\n \n";
    return text;
}

// A log whose window begins inside the three bytes of "€": the cut character is on the dropped first line.
std::string euroCutByWindow() {
    const std::string cut = "\xE2\x82\xAC partial line\nsecond line\n";
    // The cut text has 29 bytes, so the file is 4 + 29 + (window - 28) = window + 5 bytes long.
    // The window therefore skips "head" and the first byte of "€", and starts at its second byte.
    return "head" + cut + numberedLines(kWindow - (cut.size() - 1), "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LogTailOracle,
    testing::Values(TailCase{"exactly the window", numberedLines(kWindow, "\n")},
                    TailCase{"one byte past the window", numberedLines(kWindow + 1, "\n")},
                    TailCase{"window starting at a line start", "x\n" + numberedLines(kWindow, "\n")},
                    TailCase{"no line feed", std::string(kWindow + 5000, 'x')},
                    TailCase{"no line feed, within the window", std::string(kWindow - 1, 'y')},
                    TailCase{"CRLF past the window", numberedLines(3 * kWindow + 17, "\r\n")},
                    TailCase{"CRLF within the window", numberedLines(4000, "\r\n")},
                    TailCase{"1000 lines", numberedLines(1000 * 14, "\n")},
                    TailCase{"1000 lines with blank lines", thousandLinesWithBlanks()},
                    TailCase{"character cut by the window", euroCutByWindow()},
                    TailCase{"every line break", numberedLines(2 * kWindow, "\v") + "a\fb\u0085c\u2028d\u2029e\r"},
                    TailCase{"empty", ""}));

TEST(LogTail, ExactWindowKeepsFirstLineAndOneMoreByteDropsIt) {
    const TempDir dir;
    const std::string exact = numberedLines(kWindow, "\n");
    EXPECT_EQ(readTail(dir.write("exact.log", exact), kWindow, 1'000'000).substr(0, 12), "wine line 1\n");
    // The extra byte in front makes the window start just after "z", in the middle of the first
    // line. That line is incomplete and dropped, although the part inside the window looks whole.
    const std::string longer = "z" + exact;
    const std::string tail = readTail(dir.write("longer.log", longer), kWindow, 1'000'000);
    EXPECT_EQ(tail.substr(0, 12), "wine line 2\n");
}

TEST(LogTail, CharacterCutWithoutLineBreakBecomesReplacementCharacters) {
    const TempDir dir;
    // "€" is E2 82 AC: the window begins at its second byte, so two broken bytes lead the one line.
    const std::string text = "\xE2\x82\xAC" + std::string(kWindow - 2, 'q');
    const std::string tail = readTail(dir.write("cut.log", text), kWindow, kLaunchLogTailLines);
    // EF BF BD is U+FFFD in UTF-8, one for each stray byte. With no line break to cut at, the
    // partial line is kept; dropping it would return nothing.
    EXPECT_EQ(tail, "\xEF\xBF\xBD\xEF\xBF\xBD" + std::string(kWindow - 2, 'q'));
}

TEST(LogTail, RecreatedLogIsReadFromItsStart) {
    const TempDir dir;
    const auto file = dir.write("last-launch.log", numberedLines(2 * kWindow, "\n"));
    // Confirms that the old log was longer than the window, so its tail began past the start.
    // Without that, the check after the file is recreated would prove little.
    ASSERT_FALSE(readTail(file, kWindow, kLaunchLogTailLines).starts_with("wine line 1\n"));
    std::filesystem::remove(file);
    dir.write("last-launch.log", "first of the new run\nsecond\n");
    EXPECT_EQ(readTail(file, kWindow, kLaunchLogTailLines), "first of the new run\nsecond");
}

TEST(LogTail, MissingOrUnreadableFileGivesNothing) {
    const TempDir dir;
    EXPECT_EQ(readTail(dir.path() / "absent.log", kWindow, kLaunchLogTailLines), "");
    // The folder itself exists but has no contents to read as a file, and gives the same empty
    // result as an absent path.
    EXPECT_EQ(readTail(dir.path(), kWindow, kLaunchLogTailLines), "");
}

}  // namespace
