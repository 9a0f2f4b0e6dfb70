/*
 * Pins the exact wording and tint of the level line and the ledger line in the profile settings.
 * Both are computed from a level status built by hand, so no manager, keyring or ledger file takes
 * part.
 */
#include "app/profile/ProfileSettingsTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::app::gamer {
namespace {

// Leaves the ledger event counts at their defaults; the ledger test sets those itself.
ledger::GamerLevelStatus status(std::int64_t level, std::optional<std::int64_t> steamLevel, std::int64_t points,
                                std::int64_t unlocked, std::int64_t tracked) {
    ledger::GamerLevelStatus result;
    result.level = level;
    result.steamPlayerLevel = steamLevel;
    result.totalXP = points;
    result.totalAchievementsUnlocked = unlocked;
    result.totalAchievementsTracked = tracked;
    return result;
}

TEST(ProfileSettingsTexts, LevelLine) {
    struct Case {
        const char* name;
        ledger::GamerLevelStatus status;
        bool hidden;
        std::string line;
    };
    // A Steam level replaces the computed one, so 31 is shown and not 4. Hiding drops the level
    // and the points but keeps 5/20, and large numbers such as 1234567 get no separators.
    const std::vector<Case> cases = {
        {"computed level without a Steam level", status(4, std::nullopt, 340, 5, 20), false,
         "Level 4 · 340 verified pts (5/20 achievements)"},
        {"the Steam level first", status(4, 31, 340, 5, 20), false, "Level 31 · 340 verified pts (5/20 achievements)"},
        {"no grouping", status(120, std::nullopt, 1234567, 1000, 25000), false,
         "Level 120 · 1234567 verified pts (1000/25000 achievements)"},
        {"hidden keeps the counts", status(4, 31, 340, 5, 20), true, "Level Hidden · 5/20 achievements"},
    };
    // All cases run in one loop, so the name tells which one failed.
    for (const Case& given : cases) EXPECT_EQ(profileLevelLine(given.status, given.hidden), given.line) << given.name;
}

TEST(ProfileSettingsTexts, LedgerLine) {
    ledger::GamerLevelStatus sealed;
    sealed.verifiedChainEvents = 12;
    // Keeps the 12 verified events, so the rejected line below shows that 3 rejected entries
    // outweigh them.
    ledger::GamerLevelStatus tampered = sealed;
    tampered.rejectedTamperedEvents = 3;
    const std::string note = "The keyring is locked.";

    const LedgerLine green = profileLedgerLine(sealed, std::nullopt);
    EXPECT_EQ(green.text, "Keyring HMAC-SHA256 sealed (12 verified events)");
    EXPECT_EQ(green.tint, "green");

    const LedgerLine rejected = profileLedgerLine(tampered, std::nullopt);
    EXPECT_EQ(rejected.text, "3 modified entries rejected by integrity check");
    EXPECT_EQ(rejected.tint, "orange");

    // Without its key the ledger was not verified: never the green "sealed (0 verified events)".
    for (const ledger::GamerLevelStatus& given : {ledger::GamerLevelStatus{}, sealed, tampered}) {
        // A note wins over every other state: even the status with 12 verified and 3 rejected
        // events shows the note alone, in orange.
        const LedgerLine unavailable = profileLedgerLine(given, note);
        EXPECT_EQ(unavailable.text, note);
        EXPECT_EQ(unavailable.tint, "orange");
    }
}

}  // namespace
}  // namespace tolvane::app::gamer
