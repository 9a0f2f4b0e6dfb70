/*
 * Gives each workspace section its raw value, title and symbol from one constant table. The enum
 * value is the row index, and the QString forms, the hash and the search by raw value all go
 * through that lookup.
 */
#include "app/store/StudioSection.h"

#include <QHashFunctions>

namespace tolvane::app {

namespace {

struct SectionFacts {
    std::string_view raw;
    std::string_view title;
    std::string_view symbol;
};

// Rows must stay in the enum's order: consoles has the value 2 and reads the third row. A row out
// of place still compiles and gives a section another one's texts.
constexpr std::array<SectionFacts, kAllStudioSections.size()> kFacts = {{
    {"home", "Command Center", "house"},
    {"library", "Game Library", "square.grid.2x2"},
    {"consoles", "Zovavov", "gamecontroller"},
    {"webGames", "Instant Web Games", "globe"},
    {"benchmark", "Benchmark Lab", "chart.bar"},
    {"engines", "Engines & Bottles", "cpu"},
    {"telemetry", "Performance", "waveform.path.ecg"},
    {"remote", "iPhone & Streaming", "iphone.radiowaves.left.and.right"},
    {"input", "Controllers", "dpad"},
    {"diagnostics", "Diagnostics", "wrench.and.screwdriver"},
}};

const SectionFacts& factsOf(StudioSection section) { return kFacts[static_cast<std::size_t>(section)]; }

// The length is passed because a string_view need not end in a null.
QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

std::string_view rawValue(StudioSection section) { return factsOf(section).raw; }
std::string_view title(StudioSection section) { return factsOf(section).title; }
std::string_view symbol(StudioSection section) { return factsOf(section).symbol; }

std::optional<StudioSection> studioSectionFromRaw(std::string_view raw) {
    for (const StudioSection section : kAllStudioSections) {
        if (rawValue(section) == raw) return section;
    }
    return std::nullopt;
}

QString rawText(StudioSection section) { return utf8(rawValue(section)); }
QString titleText(StudioSection section) { return utf8(title(section)); }

std::size_t qHash(StudioSection section, std::size_t seed) noexcept {
    const std::string_view raw = rawValue(section);
    // The leading :: picks Qt's overload, which the qHash of this namespace would otherwise hide.
    return ::qHash(QByteArrayView(raw.data(), static_cast<qsizetype>(raw.size())), seed);
}

}  // namespace tolvane::app
