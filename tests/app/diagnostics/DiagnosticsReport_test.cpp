/*
 * Checks the text that diagnosticsReport builds from a ReportFacts value. plainFacts supplies a
 * baseline with no GPU, profile, run, bridge or log, and each test sets just the facts whose lines
 * it examines. The first test compares the whole text, so an extra or reordered line fails it; the
 * others look for single lines or for the ending.
 */
#include "app/diagnostics/DiagnosticsReport.h"

#include <gtest/gtest.h>

namespace tolvane::app::diagnostics {
namespace {

ReportFacts plainFacts() {
    ReportFacts facts;
    facts.version = "8.0.0";
    facts.kernelRelease = "6.1.0-28-amd64";
    facts.host.model = "ThinkPad X1";
    facts.host.memoryGB = 32;
    facts.engineLabel = "No engine";
    facts.games = 3;
    facts.playableGames = 2;
    facts.downloadingGames = 1;
    return facts;
}

TEST(DiagnosticsReport, WithoutProfileRunOrBridgeHasTheFixedLinesOnly) {
    ReportFacts facts = plainFacts();
    // A cleared version shows as "?" in the heading, so the line keeps its shape when the version
    // is unknown.
    facts.version.clear();
    EXPECT_EQ(diagnosticsReport(facts),
              "Tolvane Studio ?\n"
              "Linux 6.1.0-28-amd64\n"
              "host: ThinkPad X1 · 32 GB · no GPU\n"
              "engine: No engine\n"
              "games: 3 (2 installed, 1 downloading)\n"
              "bridge: stopped");
}

TEST(DiagnosticsReport, ProfileRunBridgeAndTheLogsLastTwelveLines) {
    ReportFacts facts = plainFacts();
    facts.host.gpuName = "AMD Radeon 780M";
    facts.profile = model::GameProfile{8, 8192, 120, "2560x1440", "FSR 2 Quality", "High", {}};
    telemetry::TelemetrySummary run;
    run.averageFPS = 59.96;
    run.medianFPS = 60;
    // 31.25 is exact in binary, so one decimal place is a true tie and the expected 31.2 pins
    // rounding to the even digit. By contrast 59.96 goes up to 60.0 and 22.04 down to 22.0.
    run.low1FPS = 31.25;
    run.low01FPS = 22.04;
    run.frameCount = 12345;
    facts.lastRun = run;
    facts.bridge = BridgeState{8765, "Tolvane on desk", ""};
    for (int line = 1; line <= 30; ++line) facts.log += line % 3 == 0 ? "\n" : "event " + std::to_string(line) + "\n";

    const std::string report = diagnosticsReport(facts);
    EXPECT_NE(report.find("host: ThinkPad X1 · 32 GB · AMD Radeon 780M\n"), std::string::npos);
    EXPECT_NE(report.find("\nprofile: 2560x1440 · FSR 2 Quality · High · 120 Hz\n"), std::string::npos);
    EXPECT_NE(report.find("\nlast run: 60.0 FPS avg · 60.0 median · 31.2 1% low · 22.0 0.1% low · 12345 frames\n"),
              std::string::npos);
    const std::string tail =
        "bridge: running on port 8765 (Bonjour: Tolvane on desk)\n"
        "log: event 13\nlog: event 14\nlog: event 16\nlog: event 17\nlog: event 19\nlog: event 20\n"
        "log: event 22\nlog: event 23\nlog: event 25\nlog: event 26\nlog: event 28\nlog: event 29";
    // Stops the test on a short report, where the unsigned subtraction below would wrap and substr
    // would throw.
    ASSERT_GE(report.size(), tail.size());
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
}

TEST(DiagnosticsReport, AListenerNotAnnouncedGivesTheReasonInPlaceOfItsName) {
    ReportFacts facts = plainFacts();
    facts.bridge = BridgeState{8765, "", "the avahi daemon is not running"};
    const std::string report = diagnosticsReport(facts);
    EXPECT_NE(report.find("\nbridge: running on port 8765 (Bonjour: not announced, the avahi daemon is not running)"),
              std::string::npos)
        << report;
}

}  // namespace
}  // namespace tolvane::app::diagnostics
