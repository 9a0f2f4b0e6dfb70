/*
 * Turns facts the caller has already gathered into the plain text of a support report; nothing is
 * looked up here. The lines are first collected in a vector, where the optional profile and last
 * run add a line only when they hold a value, and are joined at the end. The log is cut into views
 * of `facts.log`, which are copied into strings as they get their prefix, so the report keeps no
 * tie to the facts.
 */
#include "app/diagnostics/DiagnosticsReport.h"

#include <string_view>
#include <vector>

#include "core/text/DecimalNumber.h"
#include "core/text/FixedNotation.h"

namespace tolvane::app::diagnostics {

namespace {

constexpr std::size_t kLogLines = 12;

std::string oneDecimal(double value) { return text::fixedNotation(value, 1); }

// The log's lines between line feeds, empty ones left out.
std::vector<std::string_view> logLines(std::string_view log) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // The bound takes in `start == log.size()`, where `find` gives npos, `min` brings it back to
    // the size and nothing is added. For "a\n\nb" the starts are 0, 2, 3 and 5: "a", nothing, "b",
    // then the loop ends. Only a line feed splits, so a carriage return stays in its line.
    while (start <= log.size()) {
        const std::size_t end = std::min(log.find('\n', start), log.size());
        if (end > start) lines.push_back(log.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string diagnosticsReport(const ReportFacts& facts) {
    std::vector<std::string> lines;
    lines.push_back("Tolvane Studio " + (facts.version.empty() ? std::string("?") : facts.version));
    lines.push_back("Linux " + facts.kernelRelease);
    lines.push_back("host: " + facts.host.model + " · " + text::formatInteger(facts.host.memoryGB) + " GB · " +
                    facts.host.gpuName.value_or("no GPU"));
    lines.push_back("engine: " + facts.engineLabel);
    lines.push_back("games: " + text::formatInteger(facts.games) + " (" + text::formatInteger(facts.playableGames) +
                    " installed, " + text::formatInteger(facts.downloadingGames) + " downloading)");
    if (facts.profile) {
        const model::GameProfile& profile = *facts.profile;
        lines.push_back("profile: " + profile.resolution + " · " + profile.upscaleMode + " · " + profile.qualityTier +
                        " · " + text::formatInteger(profile.refreshRateHz) + " Hz");
    }
    if (facts.lastRun) {
        const telemetry::TelemetrySummary& run = *facts.lastRun;
        lines.push_back("last run: " + oneDecimal(run.averageFPS) + " FPS avg · " + oneDecimal(run.medianFPS) +
                        " median · " + oneDecimal(run.low1FPS) + " 1% low · " + oneDecimal(run.low01FPS) +
                        " 0.1% low · " + text::formatInteger(run.frameCount) + " frames");
    }
    // A listening bridge without a Bonjour name puts the reason inside the same brackets.
    lines.push_back(facts.bridge
                        ? "bridge: running on port " + text::formatInteger(facts.bridge->port) + " (Bonjour: " +
                              (facts.bridge->bonjourName.empty() ? "not announced, " + facts.bridge->unannouncedReason
                                                                 : facts.bridge->bonjourName) +
                              ")"
                        : std::string("bridge: stopped"));
    const std::vector<std::string_view> log = logLines(facts.log);
    // With 15 lines the loop starts at index 3. The comparison comes before the subtraction
    // because the unsigned difference would wrap round for a log shorter than the limit.
    for (std::size_t index = log.size() > kLogLines ? log.size() - kLogLines : 0; index < log.size(); ++index) {
        lines.push_back("log: " + std::string(log[index]));
    }

    std::string report;
    for (const std::string& line : lines) {
        // The report is empty only before its first line, which always has text, so this puts a
        // line feed between lines and none at the end.
        if (!report.empty()) report.push_back('\n');
        report += line;
    }
    return report;
}

}  // namespace tolvane::app::diagnostics
