/*
 * Checks the fixed facts shown for each kind of imported game and the small badge that tells its
 * progress. importedKindFacts depends on the kind alone, whereas importedProgressBadge combines
 * the kind with a summary that progressOf builds here. Both are tested row by row against tables,
 * without files or a running interface.
 */
#include "app/import/ImportedGameFacts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::app::importer {
namespace {

// One row of expected facts. The last column is used twice, for showsProgress and for
// isPlayableGame, so the two must agree for each kind listed.
struct KindRow {
    ImportedGameKind kind;
    const char* symbol;
    const char* badge;
    const char* start;
    const char* startSymbol;
    bool sync;
    bool progress;
};

TEST(ImportedGameFacts, KindTable) {
    const std::vector<KindRow> rows = {
        {ImportedGameKind::windowsGame, "gamecontroller.fill", "Windows", "Play", "play.fill", true, true},
        {ImportedGameKind::windowsInstaller, "shippingbox.fill", "Installer", "Run Installer", "arrow.down.circle.fill",
         true, false},
        {ImportedGameKind::macApp, "apple.logo", "Linux Native", "Play", "play.fill", false, true},
        {ImportedGameKind::macInstaller, "arrow.down.doc.fill", "macOS Package", "Run Installer",
         "arrow.down.circle.fill", false, false},
        {ImportedGameKind::consoleGame, "arcade.stick.console.fill", "Zovavov", "Play", "play.fill", false, true},
    };
    for (const KindRow& row : rows) {
        // Adds the badge text to failure messages, as the comparisons below do not say which row
        // they belong to.
        SCOPED_TRACE(row.badge);
        const ImportedKindFacts facts = importedKindFacts(row.kind);
        EXPECT_EQ(facts.fallbackSymbol, row.symbol);
        EXPECT_EQ(facts.kindBadge, row.badge);
        EXPECT_EQ(facts.startTitle, row.start);
        EXPECT_EQ(facts.startSymbol, row.startSymbol);
        EXPECT_EQ(facts.offersSteamSync, row.sync);
        EXPECT_EQ(facts.showsProgress, row.progress);
        ImportedGame game;
        game.kind = row.kind;
        EXPECT_EQ(game.isPlayableGame(), row.progress) << "progress shows for the kinds that are games";
    }
}

// A summary with `unlocked` of eight achievements unlocked and, when given, the program's fingerprint.
ledger::LocalGameProgressSummary progressOf(int unlocked, std::optional<std::string> fingerprint) {
    ledger::LocalGameProgressSummary summary;
    summary.binarySHA256 = std::move(fingerprint);
    // Unlocks the first entries in order: with 3, the ids "0", "1" and "2" are unlocked and the
    // other five stay locked. The total is always eight, which fixes the percentages tested below.
    for (int i = 0; i < 8; ++i) {
        ledger::LocalGameAchievement achievement;
        achievement.id = std::to_string(i);
        achievement.unlocked = i < unlocked;
        summary.achievements.push_back(std::move(achievement));
    }
    return summary;
}

// Percentages are rounded to the nearest whole, halves upwards: 1 of 8 is 12.5 and shows "13%", 3
// of 8 is 37.5 and shows "38%". The tint is green at 50% and accent in the two lower cases. An
// unlocked achievement outranks the fingerprint, so "Verified" appears just when none is unlocked.
// Both installer kinds get no badge, even with four unlocked and a fingerprint.
TEST(ImportedGameFacts, ProgressBadge) {
    // Sixty-four characters, the length of a SHA-256 digest written in hexadecimal.
    const std::string fingerprint(64, 'a');
    const struct {
        const char* name;
        ImportedGameKind kind;
        int unlocked;
        std::optional<std::string> fingerprint;
        // Left as {} in a row, this is the default badge, which stands for showing none.
        ImportedProgressBadge expected;
    } cases[] = {
        {"nothing known", ImportedGameKind::windowsGame, 0, std::nullopt, {}},
        {"a fingerprint",
         ImportedGameKind::windowsGame,
         0,
         fingerprint,
         {ImportedProgressKind::verified, "Verified", PillTint::green}},
        {"one of eight",
         ImportedGameKind::consoleGame,
         1,
         fingerprint,
         {ImportedProgressKind::completion, "13%", PillTint::accent}},
        {"three of eight",
         ImportedGameKind::macApp,
         3,
         std::nullopt,
         {ImportedProgressKind::completion, "38%", PillTint::accent}},
        {"half",
         ImportedGameKind::windowsGame,
         4,
         std::nullopt,
         {ImportedProgressKind::completion, "50%", PillTint::green}},
        {"a Windows installer never", ImportedGameKind::windowsInstaller, 4, fingerprint, {}},
        {"a package never", ImportedGameKind::macInstaller, 4, fingerprint, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(importedProgressBadge(c.kind, progressOf(c.unlocked, c.fingerprint)), c.expected) << c.name;
    }
    // The kind without a badge has an empty name, not the word "none".
    EXPECT_EQ(progressKindName(ImportedProgressKind::none), "");
    EXPECT_EQ(progressKindName(ImportedProgressKind::completion), "completion");
    EXPECT_EQ(progressKindName(ImportedProgressKind::verified), "verified");
}

}  // namespace
}  // namespace tolvane::app::importer
