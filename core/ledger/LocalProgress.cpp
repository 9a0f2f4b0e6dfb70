#include "core/ledger/LocalProgress.h"

#include <algorithm>
#include <set>

#include "core/json/JsonWriter.h"
#include "core/text/CompletionPercent.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::ledger {
namespace {

// The achievements unlocked by verified play time alone, in table order after the first.
struct TimedAchievement {
    const char* id;
    const char* title;
    const char* detail;
    const char* symbol;
    std::int64_t xpReward;
    std::int64_t seconds;
    const char* goal;
};

constexpr TimedAchievement kFirstSession{
    "first_real_session",
    "First Real Session (15 min)",
    "Play at least 15 minutes of monotonic verified gameplay launched from your disc or installer.",
    "play.circle.fill",
    10,
    900,
    " / 15 verified min"};

constexpr TimedAchievement kTimed[] = {
    {"one_hour_driver", "Dedicated Player (1h)",
     "Accumulate 1 full hour of monotonic verified gameplay inside Tolvane.", "clock.fill", 15, 3600,
     " / 60 verified min"},
    {"three_hour_runner", "Deep Run (3h)",
     "Accumulate 3 hours of verified active play from your own disc or installer.", "bolt.circle.fill", 20, 10800,
     " / 180 verified min"},
    {"five_hour_veteran", "Seasoned Veteran (5h)",
     "Accumulate 5 hours of verified active play from your own disc or installer.", "star.circle.fill", 25, 18000,
     " / 300 verified min"},
    {"ten_hour_specialist", "Specialist (10h)", "Accumulate 10 verified hours of gameplay across sealed sessions.",
     "medal.fill", 30, 36000, " / 600 verified min"},
    {"twenty_hour_master", "Master (20h)", "Accumulate 20 verified hours of gameplay across sealed sessions.",
     "crown.fill", 40, 72000, " / 1,200 verified min"},
};

constexpr TimedAchievement kHallOfFame{"hall_of_fame",
                                       "Hall of Fame Legend (30h)",
                                       "Reach 30 verified hours with Vault-protected career saves intact.",
                                       "trophy.fill",
                                       50,
                                       108000,
                                       " / 1,800 verified min"};

LocalGameAchievement timed(const TimedAchievement& row, bool unlocked, std::int64_t minutes,
                           std::optional<model::Timestamp> lastSession) {
    return {row.id,
            row.title,
            row.detail,
            row.symbol,
            row.xpReward,
            unlocked,
            unlocked ? lastSession : std::nullopt,
            text::formatInteger(minutes) + row.goal};
}

std::optional<model::Timestamp> dateOf(const SealedEntry* entry) {
    if (entry == nullptr) return std::nullopt;
    return model::fromUnixSeconds(static_cast<double>(entry->timestampEpoch));
}

}  // namespace

json::JsonValue LocalGameAchievement::toJson() const {
    json::JsonValue object = json::JsonValue::object();
    object.add("id", id);
    object.add("title", title);
    object.add("detail", detail);
    object.add("symbol", symbol);
    object.add("xpReward", xpReward);
    object.add("unlocked", unlocked);
    if (unlockedAt) object.add("unlockedAt", model::iso8601Text(*unlockedAt));
    object.add("evidenceNote", evidenceNote);
    return object;
}

std::int64_t LocalGameProgressSummary::earnedXP() const {
    std::int64_t sum = 0;
    for (const LocalGameAchievement& achievement : achievements) {
        if (achievement.unlocked) sum += achievement.xpReward;
    }
    return sum;
}

std::int64_t LocalGameProgressSummary::unlockedCount() const {
    return std::ranges::count_if(achievements, [](const LocalGameAchievement& a) { return a.unlocked; });
}

std::int64_t LocalGameProgressSummary::roundedPercent() const {
    return text::roundedCompletionPercent(unlockedCount(), static_cast<std::int64_t>(achievements.size()));
}

std::string LocalGameProgressSummary::formattedPercent() const {
    return text::formattedCompletionPercent(unlockedCount(), static_cast<std::int64_t>(achievements.size()));
}

namespace {

LocalGameProgressSummary summarise(const std::string& gameKey, const std::string& title,
                                   const std::vector<const SealedEntry*>& gameEntries,
                                   const SavedGameVaultRecord* vaultRecord) {
    LocalGameProgressSummary summary;
    summary.gameKey = gameKey;
    summary.title = title;
    std::int64_t seconds = 0;
    const SealedEntry* lastSession = nullptr;
    const SealedEntry* lastSave = nullptr;
    std::set<std::string, std::less<>> saveHashes;
    for (const SealedEntry* pointer : gameEntries) {
        const SealedEntry& entry = *pointer;
        switch (entry.kind) {
        case EventKind::VerifiedBinary:
            if (!summary.binarySHA256 && !entry.binarySHA256.empty()) summary.binarySHA256 = entry.binarySHA256;
            break;
        case EventKind::VerifiedSession:
            seconds += entry.durationSeconds;
            ++summary.verifiedSessionCount;
            lastSession = &entry;
            break;
        case EventKind::VerifiedSaveBackup:
            if (!entry.saveSHA256.empty()) saveHashes.insert(entry.saveSHA256);
            lastSave = &entry;
            break;
        case EventKind::ConsoleOrWebSession: break;
        }
    }
    summary.verifiedMinutes = seconds / 60;
    summary.saveEvolutionCount = static_cast<std::int64_t>(saveHashes.size());
    if (vaultRecord != nullptr && saveHashes.contains(vaultRecord->combinedSHA256)) {
        summary.saveFolderPath = vaultRecord->sourceFolderPath;
        summary.vaultBackupPath = vaultRecord->vaultLatestPath;
        summary.saveFileCount = vaultRecord->fileCount;
        summary.saveTotalBytes = vaultRecord->totalBytes;
    }

    const std::optional<model::Timestamp> sessionDate = dateOf(lastSession);
    const std::int64_t minutes = summary.verifiedMinutes;
    summary.achievements.push_back(timed(kFirstSession, seconds >= kFirstSession.seconds, minutes, sessionDate));

    const bool evolved = summary.saveEvolutionCount >= 2;
    summary.achievements.push_back(
        {"career_save_evolved", "Career Save Progressed",
         "Verified save-file hash changed across at least 2 distinct saves inside your Vault.", "flag.checkered", 15,
         evolved, evolved ? dateOf(lastSave) : std::nullopt,
         evolved               ? text::formatInteger(summary.saveEvolutionCount) + " distinct verified saves"
         : lastSave != nullptr ? "Initial save backed up · play & save to progress"
                               : "Save in-game to track progress"});

    for (const TimedAchievement& row : kTimed) {
        summary.achievements.push_back(timed(row, seconds >= row.seconds, minutes, sessionDate));
    }
    summary.achievements.push_back(
        timed(kHallOfFame, seconds >= kHallOfFame.seconds && lastSave != nullptr, minutes, sessionDate));
    return summary;
}

}  // namespace

LocalGameProgressSummary localGameProgress(const std::string& gameKey, const std::string& title,
                                           std::span<const SealedEntry> verifiedEntries,
                                           const SavedGameVaultRecord* vaultRecord) {
    std::vector<const SealedEntry*> gameEntries;
    for (const SealedEntry& entry : verifiedEntries) {
        if (entry.gameKey == gameKey) gameEntries.push_back(&entry);
    }
    return summarise(gameKey, title, gameEntries, vaultRecord);
}

LedgerByGame::LedgerByGame(std::span<const SealedEntry> verifiedEntries) {
    for (const SealedEntry& entry : verifiedEntries) entries_[entry.gameKey].push_back(&entry);
}

LocalGameProgressSummary LedgerByGame::progress(const std::string& gameKey, const std::string& title,
                                                const SavedGameVaultRecord* vaultRecord) const {
    static const std::vector<const SealedEntry*> kNone;
    const auto found = entries_.find(gameKey);
    return summarise(gameKey, title, found == entries_.end() ? kNone : found->second, vaultRecord);
}

std::string achievementMirrorText(const LocalGameProgressSummary& summary) {
    json::JsonValue object = json::JsonValue::object();
    object.add("title", summary.title);
    object.add("completionPercent", summary.roundedPercent());
    object.add("unlockedCount", summary.unlockedCount());
    object.add("totalCount", static_cast<std::int64_t>(summary.achievements.size()));
    object.add("verifiedMinutes", summary.verifiedMinutes);
    if (summary.binarySHA256) object.add("binarySHA256", *summary.binarySHA256);
    if (summary.vaultBackupPath) object.add("vaultBackupPath", *summary.vaultBackupPath);
    json::JsonValue achievements = json::JsonValue::array();
    for (const LocalGameAchievement& achievement : summary.achievements) achievements.push(achievement.toJson());
    object.add("achievements", std::move(achievements));
    return object.to_json_string(json::WriteOptions{.pretty = true, .sortKeys = true});
}

}  // namespace tolvane::ledger
