/*
 * Words a finished level status as two settings lines, one for the level and one for the ledger;
 * both are built from the arguments alone and keep no state.
 */
#include "app/profile/ProfileSettingsTexts.h"

#include "core/text/DecimalNumber.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::gamer {

namespace {

std::string achievements(const ledger::GamerLevelStatus& status) {
    return text::formatInteger(status.totalAchievementsUnlocked) + "/" +
           text::formatInteger(status.totalAchievementsTracked) + " achievements";
}

}  // namespace

// Even a Steam level of 0 takes precedence over the computed one, as only its absence falls back.
std::string profileLevelLine(const ledger::GamerLevelStatus& status, bool levelHidden) {
    if (levelHidden) return "Level Hidden · " + achievements(status);
    return "Level " + text::formatInteger(status.steamPlayerLevel.value_or(status.level)) + " · " +
           text::formatInteger(status.totalXP) + " verified pts (" + achievements(status) + ")";
}

// The first matching case wins: a key note hides any rejected count, since the ledger couldn't be
// checked. Without a note, 2 rejected entries give the orange line, and only 0 gives the green
// one.
LedgerLine profileLedgerLine(const ledger::GamerLevelStatus& status,
                             const std::optional<std::string>& keyUnavailableNote) {
    if (keyUnavailableNote) return {*keyUnavailableNote, "orange"};
    if (status.rejectedTamperedEvents != 0) {
        return {text::formatInteger(status.rejectedTamperedEvents) + " modified entries rejected by integrity check",
                "orange"};
    }
    return {text::platformWording("Keychain HMAC-SHA256 sealed (" + text::formatInteger(status.verifiedChainEvents) +
                                  " verified events)"),
            "green"};
}

}  // namespace tolvane::app::gamer
