/*
 * Covers the mode that prints a benchmark report as JSON instead of opening the application. The
 * switch and the document's text are tested directly with fixed values. The last test then starts
 * the built program through a shell, reads its standard output to the end and parses it, checking
 * there only what holds on machines of different speed.
 */
#include "app/entry/BenchOnlyMode.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/json/JsonReader.h"

namespace tolvane::app {
namespace {

// Keys come in the order the parsed object holds them, so comparing with a sorted list checks the
// order too. The value must be an object, since the result of as_object() is used unchecked.
std::vector<std::string> keysOf(const json::JsonValue& object) {
    std::vector<std::string> keys;
    for (const json::JsonMember& member : *object.as_object()) keys.push_back(member.key);
    return keys;
}

// "01" and " 1" would pass if the text were read as a number. The null pointer is what getenv
// gives for an unset variable.
TEST(BenchOnlyMode, OnlyTheExactTextOneSwitchesItOn) {
    EXPECT_TRUE(isSwitchOn("1"));
    for (const char* value : {"true", "01", " 1", "1 ", "", "0", "yes"}) EXPECT_FALSE(isSwitchOn(value)) << value;
    EXPECT_FALSE(isSwitchOn(nullptr));
}

TEST(BenchOnlyMode, DocumentIsSortedPrettyAndDatesAreIso8601) {
    model::BenchmarkReport report;
    report.cpuFloatGFLOPs = 1.5;
    report.memoryGBps = 20;
    report.timestamp = model::fromUnixSeconds(1765855680.0);
    report.machineModel = "Box";
    const model::GameProfile profile{8, 8192, 60, "1920x1080", "FSR 2 Performance", "Low", {"n"}};
    const std::string text = benchOnlyDocument(report, profile);
    ASSERT_EQ(text.back(), '\n');
    // The first unindented closing brace must sit three characters before the end, so the document
    // ends with that brace and a single newline.
    EXPECT_EQ(text.find("\n}\n"), text.size() - 3);
    EXPECT_NE(text.find("\n  \"profile\": {\n    \"guestMemoryMiB\": 8192,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"timestamp\": \"2025-12-16T03:28:00Z\""), std::string::npos);
    const auto document = json::try_parse_json(text);
    ASSERT_TRUE(document);
    EXPECT_EQ(keysOf(*document), (std::vector<std::string>{"profile", "report"}));
    EXPECT_EQ(keysOf(*document->get("report")),
              (std::vector<std::string>{"coreCount", "cpuFloatGFLOPs", "cpuIntegerScore", "machineModel", "memoryBytes",
                                        "memoryGBps", "psi", "timestamp"}));
}

// The application itself, started as a user would start it without a display.
TEST(BenchOnlyMode, ApplicationPrintsOneDocumentAndExitsZero) {
    // The binary folder is joined at compile time, so the macro has to be a string literal. The
    // single quotes keep a path with spaces in one piece for the shell.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY TOLVANE_BENCH_ONLY=1 '" TOLVANE_BINARY_DIR "/app/tolvane-studio'";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> chunk{};
    // The output is drained before pclose, which waits for the child: a child blocked on a full
    // pipe would not exit.
    for (std::size_t read; (read = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;)
        output.append(chunk.data(), read);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The whole output has to parse, so a stray log line on standard output fails the test.
    const auto document = json::try_parse_json(output);
    ASSERT_TRUE(document) << output;
    EXPECT_EQ(keysOf(*document), (std::vector<std::string>{"profile", "report"}));
    const json::JsonValue& report = *document->get("report");
    EXPECT_GT(report.get("cpuIntegerScore")->as_number().value_or(0), 0);
    EXPECT_GT(report.get("memoryGBps")->as_number().value_or(0), 0);
    EXPECT_EQ(document->get("profile")->get("notes")->as_array()->empty(), false);
    // Without a GPU result the score may reach two thirds at most. A missing score reads as 1,
    // which is above that limit and fails.
    if (report.get("gpuGFLOPs") == nullptr) {
        EXPECT_EQ(report.get("gpuSamples"), nullptr);
        EXPECT_LE(report.get("psi")->as_number().value_or(1), 2.0 / 3);
    }
}

}  // namespace
}  // namespace tolvane::app
