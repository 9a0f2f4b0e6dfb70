#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/json/JsonValue.h"
#include "core/ledger/SealedEntry.h"
#include "core/ledger/VaultRecord.h"
#include "core/model/DateForm.h"

namespace tolvane::ledger {

// One of the eight local achievements of an imported game.
struct LocalGameAchievement {
    std::string id;
    std::string title;
    std::string detail;
    std::string symbol;
    std::int64_t xpReward = 0;
    bool unlocked = false;
    std::optional<model::Timestamp> unlockedAt;
    std::string evidenceNote;

    // The field names as keys; `unlockedAt` only when present, as ISO 8601 UTC.
    json::JsonValue toJson() const;

    friend bool operator==(const LocalGameAchievement&, const LocalGameAchievement&) = default;
};

// One imported game's verified play, sealed save history, sealed vault backup and local achievements, all
// from ledger entries that verified.
struct LocalGameProgressSummary {
    std::string gameKey;
    std::string title;
    std::optional<std::string> binarySHA256;
    std::optional<std::string> saveFolderPath;
    std::optional<std::string> vaultBackupPath;
    std::int64_t saveFileCount = 0;
    std::int64_t saveTotalBytes = 0;
    std::int64_t saveEvolutionCount = 0;
    std::int64_t verifiedMinutes = 0;
    std::int64_t verifiedSessionCount = 0;
    std::vector<LocalGameAchievement> achievements;

    std::int64_t earnedXP() const;
    std::int64_t unlockedCount() const;
    std::int64_t roundedPercent() const;
    std::string formattedPercent() const;

    friend bool operator==(const LocalGameProgressSummary&, const LocalGameProgressSummary&) = default;
};

// The summary of the game with this key from the accepted ledger entries. The vault record counts only when its
// content digest was sealed for the game.
LocalGameProgressSummary localGameProgress(const std::string& gameKey, const std::string& title,
                                           std::span<const SealedEntry> verifiedEntries,
                                           const SavedGameVaultRecord* vaultRecord);

// The accepted entries grouped by game key once, for the summaries of many games over one ledger.
class LedgerByGame {
public:
    explicit LedgerByGame(std::span<const SealedEntry> verifiedEntries);
    LocalGameProgressSummary progress(const std::string& gameKey, const std::string& title,
                                      const SavedGameVaultRecord* vaultRecord) const;

private:
    std::map<std::string, std::vector<const SealedEntry*>, std::less<>> entries_;
};

// The achievement mirror file of a game: pretty-printed, keys sorted, the hash and backup path only when known.
std::string achievementMirrorText(const LocalGameProgressSummary& summary);

}  // namespace tolvane::ledger
