/*
 * Compares the studio sections and the rail destinations with expected tables written out by hand.
 * Position in a table counts: row i is held against entry i of the matching list of all values,
 * and then its raw value, title and symbols are checked in turn. The raw value is also fed back
 * through the lookup, so each row proves both directions. The section table serves three checks,
 * while the destination table ties back to the sections by asking each listed section for its
 * destination.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "app/sections/StudioSection.h"

namespace tolvane::app {
namespace {

struct SectionRow {
    StudioSection section;
    std::string raw;
    std::string title;
    std::string symbol;
};

// Adding, removing or moving a section needs the same change at the same position here, since the
// rows are matched by index.
const std::vector<SectionRow> kSections = {
    {StudioSection::home, "home", "Command Center", "house"},
    {StudioSection::library, "library", "Game Library", "square.grid.2x2"},
    {StudioSection::consoles, "consoles", "Zovavov", "gamecontroller"},
    {StudioSection::webGames, "webGames", "Instant Web Games", "globe"},
    {StudioSection::benchmark, "benchmark", "Benchmark Lab", "chart.bar"},
    {StudioSection::engines, "engines", "Engines & Bottles", "cpu"},
    {StudioSection::telemetry, "telemetry", "Performance", "waveform.path.ecg"},
    {StudioSection::remote, "remote", "iPhone & Streaming", "iphone.radiowaves.left.and.right"},
    {StudioSection::input, "input", "Controllers", "dpad"},
    {StudioSection::diagnostics, "diagnostics", "Diagnostics", "wrench.and.screwdriver"},
};

TEST(StudioSection, DeclarationOrderRawValuesTitlesAndSymbols) {
    // This has to be an ASSERT: the loop indexes kAllStudioSections by the length of this table,
    // so going on after a mismatch could read past its end.
    ASSERT_EQ(kAllStudioSections.size(), kSections.size());
    for (std::size_t index = 0; index < kSections.size(); ++index) {
        const SectionRow& row = kSections[index];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(kAllStudioSections[index], row.section);
        EXPECT_EQ(rawValue(row.section), row.raw);
        EXPECT_EQ(title(row.section), row.title);
        EXPECT_EQ(symbol(row.section), row.symbol);
        // Closes the round trip: "webGames" must lead back to the section that gave "webGames".
        EXPECT_EQ(studioSectionFromRaw(row.raw), row.section);
        EXPECT_EQ(titleText(row.section), QString::fromStdString(row.title));
    }
}

TEST(StudioSection, ConstructionAcceptsOnlyTheExactRawValues) {
    // Near misses that must give nothing: other letter case, the empty text, a space on either
    // side, and a plain word that is no section. The lookup therefore neither folds case nor
    // trims.
    for (const char* text : {"WebGames", "webgames", "Home", "", " home", "home ", "settings"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(studioSectionFromRaw(text), std::nullopt);
    }
}

TEST(StudioSection, HashIsTheHashOfTheRawValue) {
    std::unordered_set<StudioSection> seen;
    for (const SectionRow& row : kSections) {
        // Both sides are computed in the same run because std::hash promises no fixed number from
        // one run to the next.
        EXPECT_EQ(std::hash<StudioSection>{}(row.section), std::hash<std::string_view>{}(row.raw));
        // The same non-zero seed goes to both sides, which shows that qHash passes its seed on.
        // The view takes an explicit length, so it covers exactly the characters of the raw value.
        EXPECT_EQ(qHash(row.section, 7), qHash(QByteArrayView(row.raw.data(), qsizetype(row.raw.size())), 7));
        seen.insert(row.section);
    }
    // A set drops duplicates, so the sizes agree only if no section appears in two rows and all of
    // them can be told apart.
    EXPECT_EQ(seen.size(), kSections.size());
}

struct DestinationRow {
    RailDestination destination;
    std::string raw;
    std::string title;
    std::string activeSymbol;
    std::string symbol;
    std::vector<StudioSection> sections;
};

// The rail's destinations come from the same table: each section names its rail group.
TEST(RailDestination, OrderTitlesSymbolsAndTheSectionsEachCovers) {
    const std::vector<DestinationRow> rows = {
        {RailDestination::home, "home", "Home", "house.fill", "house", {StudioSection::home}},
        {RailDestination::performance,
         "performance",
         "Performance & Benchmark",
         "chart.bar.fill",
         "chart.bar",
         {StudioSection::benchmark, StudioSection::telemetry}},
        {RailDestination::library,
         "library",
         "PC Game Library",
         "square.grid.2x2.fill",
         "square.grid.2x2",
         {StudioSection::library}},
        {RailDestination::consoles,
         "consoles",
         "Zovavov",
         "gamecontroller.fill",
         "gamecontroller",
         {StudioSection::consoles}},
        {RailDestination::webGames,
         "webGames",
         "Instant Web Games",
         "globe.americas.fill",
         "globe",
         {StudioSection::webGames}},
        {RailDestination::streaming,
         "streaming",
         "Streaming & Controllers",
         "iphone.radiowaves.left.and.right",
         "iphone.radiowaves.left.and.right",
         {StudioSection::remote, StudioSection::input}},
        {RailDestination::system,
         "system",
         "Engines & Diagnostics",
         "cpu.fill",
         "cpu",
         {StudioSection::engines, StudioSection::diagnostics}},
    };
    // Guards the indexing below, as in the section test.
    ASSERT_EQ(kAllRailDestinations.size(), rows.size());
    std::size_t covered = 0;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const DestinationRow& row = rows[index];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(kAllRailDestinations[index], row.destination);
        EXPECT_EQ(rawValue(row.destination), row.raw);
        EXPECT_EQ(title(row.destination), row.title);
        EXPECT_EQ(activeSymbol(row.destination), row.activeSymbol);
        EXPECT_EQ(symbol(row.destination), row.symbol);
        // A destination with two sections lists them in the expected order, for example benchmark
        // before telemetry.
        EXPECT_EQ(sections(row.destination), row.sections);
        EXPECT_EQ(railDestinationFromRaw(row.raw), row.destination);
        // The reverse direction: a section listed under two destinations would fail here for one
        // of them, because railDestination gives a single answer.
        for (const StudioSection section : row.sections) EXPECT_EQ(railDestination(section), row.destination);
        covered += row.sections.size();
    }
    // The rows add up to 1 + 2 + 1 + 1 + 1 + 2 + 2 = 10. As the loop has ruled out a section
    // shared between destinations, a total equal to the number of sections means none is left
    // without one.
    EXPECT_EQ(covered, kAllStudioSections.size()) << "every section belongs to exactly one destination";
    for (const char* text : {"Home", "web_games", "", "streaming "}) {
        EXPECT_EQ(railDestinationFromRaw(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace tolvane::app
