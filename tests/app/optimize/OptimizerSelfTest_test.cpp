#include "app/optimize/OptimizerSelfTest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "tests/app/optimize/FaultyFileSystem.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::optimize {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> expectedPassingLabels() {
    std::vector<std::string> labels;
    for (const char* tier : {"High", "Medium", "Low"}) {
        for (const char* check :
             {": borderless window written", ": 1440p width written", ": FSR Quality written",
              ": shadowQuality present", ": backup created", ": settings left writable for the game"}) {
            labels.push_back(std::string("SELFTEST PASS: ") + tier + check);
        }
    }
    for (const char* line :
         {"SELFTEST PASS: full screen: FSR Balanced wins over profile",
          "SELFTEST PASS: full screen: custom mode index 0", "SELFTEST PASS: full screen: no duplicate changed keys",
          "SELFTEST PASS: cxbottle patcher: real key interpolation and HUD enable",
          "SELFTEST PASS: missing keys: original file untouched on disk",
          "SELFTEST PASS: measurement: average near 60 FPS (60.0)"}) {
        labels.push_back(line);
    }
    return labels;
}

class OptimizerSelfTest : public ::testing::Test {
protected:
    tolvane::testing::TempDir temporary;
    testing::FaultyFileSystem files;
    fs::path realSettings;

    SelfTestFacts facts() {
        SelfTestFacts facts;
        facts.realSettingsFile = realSettings;
        facts.isGameRunning = [](const SettingsTarget&) { return false; };
        facts.temporaryFolder = temporary.path();
        facts.files = &files;
        facts.emulationChecks = [this] { return emulation; };
        return facts;
    }

    SelfTestResult emulation{true, {"[PASS] emulation stand-in"}};

    std::size_t leftovers() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(temporary.path()), fs::directory_iterator()));
    }
};

TEST_F(OptimizerSelfTest, SampleFileRunPassesEveryCheckAndLeavesNothingBehind) {
    const SelfTestResult result = selfTestLines(facts());
    EXPECT_TRUE(result.passed);
    ASSERT_EQ(result.lines.size(), 29u);
    const std::vector<std::string> labels = expectedPassingLabels();
    EXPECT_EQ(std::vector<std::string>(result.lines.begin(), result.lines.begin() + 24), labels);
    EXPECT_TRUE(result.lines[24].starts_with("SELFTEST PASS: measurement: frames counted ("));
    EXPECT_TRUE(result.lines[25].starts_with("SELFTEST PASS: measurement: 1% low plausible ("));
    EXPECT_TRUE(result.lines[26].starts_with("SELFTEST PASS: restore: file readable after restore (system.xml.bak-"));
    EXPECT_EQ(result.lines[27], "[PASS] emulation stand-in") << "the emulation checks come last";
    EXPECT_EQ(result.lines.back(), "SELFTEST RESULT: PASS");
    EXPECT_EQ(leftovers(), 0u) << "the sandbox is removed";
}

TEST_F(OptimizerSelfTest, TheUsersRealFileIsOnlyCopied) {
    realSettings = temporary.write("bottle/system.xml", kSelfTestSampleSettings);
    fs::permissions(realSettings, fs::perms::owner_read);
    const SelfTestResult result = selfTestLines(facts());
    EXPECT_TRUE(result.passed);
    EXPECT_EQ(tolvane::testing::readFile(realSettings), kSelfTestSampleSettings);
    EXPECT_EQ(fs::status(realSettings).permissions(), fs::perms::owner_read);
    EXPECT_EQ(fs::directory_iterator(realSettings.parent_path())->path(), realSettings) << "no backup beside it";
}

TEST_F(OptimizerSelfTest, WriterFaultsBecomeFailLinesAndAFailingStatus) {
    struct Case {
        const char* name;
        bool dropsWriteBits;
        bool truncatesWrites;
        std::string expectedLine;
        std::string closing;
    };
    const std::vector<Case> cases = {
        {"settings left read-only", true, false, "SELFTEST FAIL: Medium: settings left writable for the game",
         "SELFTEST RESULT: FAIL (3)"},
        // The sample file was cut short by the same writer, so the first apply finds it damaged and leaves it.
        {"written text not what was asked", false, true,
         "SELFTEST FAIL: High: apply threw This game's settings file could not be read whole (it looks damaged), so "
         "it was left as it is; a copy was set aside as system.xml.unreadable-",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.dropsWriteBits = c.dropsWriteBits;
        files.truncatesWrites = c.truncatesWrites;
        const SelfTestResult result = selfTestLines(facts());
        EXPECT_FALSE(result.passed);
        EXPECT_NE(std::find_if(result.lines.begin(), result.lines.end(),
                               [&](const std::string& line) { return line.starts_with(c.expectedLine); }),
                  result.lines.end());
        EXPECT_TRUE(result.lines.back().starts_with("SELFTEST RESULT: FAIL ("));
        if (!c.closing.empty()) {
            EXPECT_EQ(result.lines.back(), c.closing);
        }
        std::FILE* sink = std::fopen("/dev/null", "w");
        EXPECT_EQ(printSelfTest(facts(), sink), 1);
        std::fclose(sink);
    }
}

TEST_F(OptimizerSelfTest, FailedEmulationChecksCountAsOneFailure) {
    emulation = {false, {"[PASS] one", "[FAIL] two", "[FAIL] three"}};
    const SelfTestResult result = selfTestLines(facts());
    EXPECT_FALSE(result.passed);
    ASSERT_GE(result.lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(result.lines.end() - 4, result.lines.end() - 1), emulation.lines);
    EXPECT_EQ(result.lines.back(), "SELFTEST RESULT: FAIL (1)");
}

TEST_F(OptimizerSelfTest, UnpreparableSandboxEndsAtOnce) {
    SelfTestFacts unusable = facts();
    unusable.temporaryFolder = temporary.write("a-file", "x");  // a folder cannot be made inside a file
    const SelfTestResult result = selfTestLines(unusable);
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.lines, std::vector<std::string>{"SELFTEST FAIL: could not prepare system.xml"});
}

}  // namespace
}  // namespace tolvane::app::optimize
