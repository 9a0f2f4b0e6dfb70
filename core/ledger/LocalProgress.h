#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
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

// What one game's summary needs of its accepted entries, gathered entry by entry in ledger order.
struct GameLedgerFacts {
    // The hash of the first `verifiedBinary` entry that has one, and every hash such entries recorded.
    std::optional<std::string> firstBinarySHA256;
    std::set<std::string, std::less<>> binaryHashes;
    std::int64_t sessionSeconds = 0;
    std::int64_t sessionCount = 0;
    std::optional<std::int64_t> lastSessionEpoch;
    // The non-empty save hashes sealed, and the time of the last save entry.
    std::set<std::string, std::less<>> saveHashes;
    std::optional<std::int64_t> lastSaveEpoch;

    void add(const SealedEntry& entry);
};

// The accepted entries gathered by game key once, for the summaries of many games over one ledger.
class LedgerByGame {
public:
    LedgerByGame() = default;
    explicit LedgerByGame(std::span<const SealedEntry> verifiedEntries);

    LocalGameProgressSummary progress(const std::string& gameKey, const std::string& title,
                                      const SavedGameVaultRecord* vaultRecord) const;
    // Whether a `verifiedBinary` entry of the game recorded this hash.
    bool hasVerifiedBinary(std::string_view gameKey, std::string_view binarySHA256) const;
    // Whether a `verifiedSaveBackup` entry of the game sealed this save hash.
    bool hasSealedSave(std::string_view gameKey, std::string_view saveSHA256) const;

private:
    const GameLedgerFacts* factsOf(std::string_view gameKey) const;

    std::map<std::string, GameLedgerFacts, std::less<>> games_;
};

// The achievement mirror file of a game: pretty-printed, keys sorted, the hash and backup path only when known.
std::string achievementMirrorText(const LocalGameProgressSummary& summary);

}  // namespace tolvane::ledger
