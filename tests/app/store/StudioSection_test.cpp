/*
 * Checks the studio's sections against one table of raw values, titles and symbols. The tests walk
 * that table to compare the listing order, the conversions in both directions and the hashes, so a
 * section added to kAllStudioSections without a row here fails the size check.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "app/store/StudioSection.h"

namespace tolvane::app {
namespace {

struct SectionRow {
    StudioSection section;
    std::string raw;
    std::string title;
    std::string symbol;
};

// The order of the rows is part of the test, since row n is compared with entry n of
// kAllStudioSections.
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
    // This has to be fatal: the loop indexes kAllStudioSections by the table's size and could read
    // past its end.
    ASSERT_EQ(kAllStudioSections.size(), kSections.size());
    for (std::size_t index = 0; index < kSections.size(); ++index) {
        const SectionRow& row = kSections[index];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(kAllStudioSections[index], row.section);
        EXPECT_EQ(rawValue(row.section), row.raw);
        EXPECT_EQ(title(row.section), row.title);
        EXPECT_EQ(symbol(row.section), row.symbol);
        EXPECT_EQ(studioSectionFromRaw(row.raw), row.section);
        EXPECT_EQ(titleText(row.section), QString::fromStdString(row.title));
    }
}

TEST(StudioSection, ConstructionAcceptsOnlyTheExactRawValues) {
    // Wrong letter case, empty text, a space on either side and an unknown word all give no
    // section, so nothing is trimmed or folded.
    for (const char* text : {"WebGames", "webgames", "Home", "", " home", "home ", "settings"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(studioSectionFromRaw(text), std::nullopt);
    }
}

TEST(StudioSection, HashIsTheHashOfTheRawValue) {
    std::unordered_set<StudioSection> seen;
    for (const SectionRow& row : kSections) {
        EXPECT_EQ(std::hash<StudioSection>{}(row.section), std::hash<std::string_view>{}(row.raw));
        // Both sides get the same seed, 7, because the seed takes part in the result and differing
        // seeds would not compare.
        EXPECT_EQ(qHash(row.section, 7), qHash(QByteArrayView(row.raw.data(), qsizetype(row.raw.size())), 7));
        seen.insert(row.section);
    }
    // A set as large as the table shows that no two rows name the same section.
    EXPECT_EQ(seen.size(), kSections.size());
}

}  // namespace
}  // namespace tolvane::app
