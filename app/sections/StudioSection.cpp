/*
 * Answers lookups about the workspace sections and the rail's destinations from two constant
 * tables, one row per enum value. A lookup turns the enum value into a row index, so row order
 * must follow declaration order, and nothing checks that when the code is built. The way back from
 * text is a linear search over the same raw values. The rows hold views of string literals, so the
 * views handed out stay valid for the whole run; the QString variants copy.
 */
#include "app/sections/StudioSection.h"

#include <QHashFunctions>

namespace tolvane::app {

namespace {

// A new section needs its enum value, its entry in kAllStudioSections and its row here, all at the
// same position. A row left out at the end still compiles and leaves a section with empty texts,
// the home rail group and an empty page.
struct SectionFacts {
    std::string_view raw;
    std::string_view title;
    std::string_view symbol;
    RailDestination railGroup;
    SectionPage page;
};

// The one list of the sections: every view, menu and the rail read it.
constexpr std::array<SectionFacts, kAllStudioSections.size()> kSectionFacts = {{
    {"home", "Command Center", "house", RailDestination::home, {"Tolvane.Home", "HomeDashboardView"}},
    {"library",
     "Game Library",
     "square.grid.2x2",
     RailDestination::library,
     {"Tolvane.Library", "LibraryWorkspaceView"}},
    {"consoles", "Zovavov", "gamecontroller", RailDestination::consoles, {"Tolvane.Consoles", "ConsolesWorkspaceView"}},
    {"webGames",
     "Instant Web Games",
     "globe",
     RailDestination::webGames,
     {"Tolvane.WebGames", "WebGamesWorkspaceView"}},
    {"benchmark",
     "Benchmark Lab",
     "chart.bar",
     RailDestination::performance,
     {"Tolvane.Performance", "BenchmarkStudioView"}},
    {"engines", "Engines & Bottles", "cpu", RailDestination::system, {"Tolvane.Performance", "EnginesWorkspaceView"}},
    {"telemetry",
     "Performance",
     "waveform.path.ecg",
     RailDestination::performance,
     {"Tolvane.Performance", "TelemetryWorkspaceView"}},
    {"remote",
     "iPhone & Streaming",
     "iphone.radiowaves.left.and.right",
     RailDestination::streaming,
     {"Tolvane.Remote", "RemoteStreamingView"}},
    {"input", "Controllers", "dpad", RailDestination::streaming, {"Tolvane.Input", "InputStudioView"}},
    {"diagnostics",
     "Diagnostics",
     "wrench.and.screwdriver",
     RailDestination::system,
     {"Tolvane.Diagnostics", "DiagnosticsView"}},
}};

// The rail shows its own titles, which may differ from those of the sections it covers: the
// performance destination covers the sections titled "Benchmark Lab" and "Performance".
struct DestinationFacts {
    std::string_view raw;
    std::string_view title;
    std::string_view activeSymbol;
    std::string_view symbol;
};

// Rows follow RailDestination, not the order in which the section table first mentions each
// destination: performance is value 1 and so the second row.
constexpr std::array<DestinationFacts, kAllRailDestinations.size()> kDestinationFacts = {{
    {"home", "Home", "house.fill", "house"},
    {"performance", "Performance & Benchmark", "chart.bar.fill", "chart.bar"},
    {"library", "PC Game Library", "square.grid.2x2.fill", "square.grid.2x2"},
    {"consoles", "Zovavov", "gamecontroller.fill", "gamecontroller"},
    {"webGames", "Instant Web Games", "globe.americas.fill", "globe"},
    {"streaming", "Streaming & Controllers", "iphone.radiowaves.left.and.right", "iphone.radiowaves.left.and.right"},
    {"system", "Engines & Diagnostics", "cpu.fill", "cpu"},
}};

// The index has no range check, so the value must be a declared enumerator. StudioSection::engines
// is 5 and picks the sixth row, "engines".
const SectionFacts& factsOf(StudioSection section) { return kSectionFacts[static_cast<std::size_t>(section)]; }
const DestinationFacts& factsOf(RailDestination destination) {
    return kDestinationFacts[static_cast<std::size_t>(destination)];
}

// The length is passed along because a string view need not end in a null character.
QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

std::string_view rawValue(StudioSection section) { return factsOf(section).raw; }
std::string_view title(StudioSection section) { return factsOf(section).title; }
std::string_view symbol(StudioSection section) { return factsOf(section).symbol; }
RailDestination railDestination(StudioSection section) { return factsOf(section).railGroup; }
SectionPage page(StudioSection section) { return factsOf(section).page; }

// Compares whole texts exactly, so "webGames" is found while "webgames" and an empty text give
// none.
std::optional<StudioSection> studioSectionFromRaw(std::string_view raw) {
    for (const StudioSection section : kAllStudioSections) {
        if (rawValue(section) == raw) return section;
    }
    return std::nullopt;
}

QString rawText(StudioSection section) { return utf8(rawValue(section)); }
QString titleText(StudioSection section) { return utf8(title(section)); }

// Hashes the raw text, as the std::hash specialization does, but through Qt and with the
// container's seed, so the two results are not interchangeable.
std::size_t qHash(StudioSection section, std::size_t seed) noexcept {
    const std::string_view raw = rawValue(section);
    return ::qHash(QByteArrayView(raw.data(), static_cast<qsizetype>(raw.size())), seed);
}

std::string_view rawValue(RailDestination destination) { return factsOf(destination).raw; }
std::string_view title(RailDestination destination) { return factsOf(destination).title; }
std::string_view symbol(RailDestination destination) { return factsOf(destination).symbol; }
std::string_view activeSymbol(RailDestination destination) { return factsOf(destination).activeSymbol; }

// Walks all the sections and keeps the matches, which is what gives declaration order: performance
// yields benchmark, then telemetry, although engines stands between them.
std::vector<StudioSection> sections(RailDestination destination) {
    std::vector<StudioSection> covered;
    for (const StudioSection section : kAllStudioSections) {
        if (railDestination(section) == destination) covered.push_back(section);
    }
    return covered;
}

// Destinations and sections are separate sets of ids that overlap: "library" is found in both,
// "performance" only here and "benchmark" only among the sections.
std::optional<RailDestination> railDestinationFromRaw(std::string_view raw) {
    for (const RailDestination destination : kAllRailDestinations) {
        if (rawValue(destination) == raw) return destination;
    }
    return std::nullopt;
}

}  // namespace tolvane::app
