/*
 * Derives a game's achievements and progress from its sealed ledger entries. Entries are first
 * folded into GameLedgerFacts, and summarise then turns those facts into a summary, so no unlocked
 * state is stored anywhere here: it is worked out afresh each time. localGameProgress folds the
 * entries of one game, LedgerByGame those of all games in one pass, and both end in summarise and
 * so agree. Entries must come in ledger order, because "first" and "last" in the facts mean
 * position, not the smallest or largest time.
 */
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
    // The threshold that decides. The goal text below repeats it in minutes by hand, so 3600 here
    // goes with "/ 60 verified min" there; change both together.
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

// Kept out of kTimed because play time is not enough for it: summarise also asks for a save
// backup.
constexpr TimedAchievement kHallOfFame{"hall_of_fame",
                                       "Hall of Fame Legend (30h)",
                                       "Reach 30 verified hours with Vault-protected career saves intact.",
                                       "trophy.fill",
                                       50,
                                       108000,
                                       " / 1,800 verified min"};

LocalGameAchievement timed(const TimedAchievement& row, bool unlocked, std::int64_t minutes,
                           std::optional<model::Timestamp> lastSession) {
    // The facts hold a sum of play time, not the session that crossed the threshold, so an
    // unlocked row carries the date of the latest session, and that date moves on with further
    // play.
    return {row.id,
            row.title,
            row.detail,
            row.symbol,
            row.xpReward,
            unlocked,
            unlocked ? lastSession : std::nullopt,
            text::formatInteger(minutes) + row.goal};
}

// Keeps "no such event yet" apart from the epoch's zero second, which would be a real date.
std::optional<model::Timestamp> dateOf(std::optional<std::int64_t> epoch) {
    if (!epoch) return std::nullopt;
    return model::fromUnixSeconds(static_cast<double>(*epoch));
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
    // A locked achievement has no date, and the member is then left out instead of being written
    // as null.
    if (unlockedAt) object.add("unlockedAt", model::iso8601Text(*unlockedAt));
    object.add("evidenceNote", evidenceNote);
    return object;
}

std::int64_t LocalGameProgressSummary::earnedXP() const {
    std::int64_t sum = 0;
    for (const LocalGameAchievement& achievement : achievements) {
        // Only unlocked rewards count; with all eight achievements unlocked the sum is 205.
        if (achievement.unlocked) sum += achievement.xpReward;
    }
    return sum;
}

std::int64_t LocalGameProgressSummary::unlockedCount() const {
    return std::ranges::count_if(achievements, [](const LocalGameAchievement& a) { return a.unlocked; });
}

std::int64_t LocalGameProgressSummary::roundedPercent() const {
    // Each achievement weighs the same here, whatever its reward, so this percent and earnedXP can
    // rank two games differently.
    return text::roundedCompletionPercent(unlockedCount(), static_cast<std::int64_t>(achievements.size()));
}

std::string LocalGameProgressSummary::formattedPercent() const {
    return text::formattedCompletionPercent(unlockedCount(), static_cast<std::int64_t>(achievements.size()));
}

namespace {

LocalGameProgressSummary summarise(const std::string& gameKey, const std::string& title, const GameLedgerFacts& facts,
                                   const SavedGameVaultRecord* vaultRecord) {
    LocalGameProgressSummary summary;
    summary.gameKey = gameKey;
    summary.title = title;
    summary.binarySHA256 = facts.firstBinarySHA256;
    const std::int64_t seconds = facts.sessionSeconds;
    summary.verifiedSessionCount = facts.sessionCount;
    // Rounded down and used for display only. The unlock tests compare seconds: 3599 seconds show
    // as 59 minutes and leave the one-hour achievement locked.
    summary.verifiedMinutes = seconds / 60;
    summary.saveEvolutionCount = static_cast<std::int64_t>(facts.saveHashes.size());
    // The vault record is used only if the ledger has sealed the very save it describes. Otherwise
    // the folder, backup path, file count and size keep their defaults, as they do without a
    // record.
    if (vaultRecord != nullptr && facts.saveHashes.contains(vaultRecord->combinedSHA256)) {
        summary.saveFolderPath = vaultRecord->sourceFolderPath;
        summary.vaultBackupPath = vaultRecord->vaultLatestPath;
        summary.saveFileCount = vaultRecord->fileCount;
        summary.saveTotalBytes = vaultRecord->totalBytes;
    }

    const std::optional<model::Timestamp> sessionDate = dateOf(facts.lastSessionEpoch);
    const std::int64_t minutes = summary.verifiedMinutes;
    // One first session, one save achievement, five timed rows and the hall of fame make eight.
    summary.achievements.reserve(8);
    summary.achievements.push_back(timed(kFirstSession, seconds >= kFirstSession.seconds, minutes, sessionDate));

    // Counts different hashes, not backups: backing up an unchanged save twice leaves the count at
    // 1 and the achievement locked.
    const bool evolved = summary.saveEvolutionCount >= 2;
    // True after any save backup entry, even one without a hash, since add sets the date
    // regardless.
    const bool saved = facts.lastSaveEpoch.has_value();
    summary.achievements.push_back(
        {"career_save_evolved", "Career Save Progressed",
         "Verified save-file hash changed across at least 2 distinct saves inside your Vault.", "flag.checkered", 15,
         evolved, evolved ? dateOf(facts.lastSaveEpoch) : std::nullopt,
         evolved ? text::formatInteger(summary.saveEvolutionCount) + " distinct verified saves"
         : saved ? "Initial save backed up · play & save to progress"
                 : "Save in-game to track progress"});

    for (const TimedAchievement& row : kTimed) {
        summary.achievements.push_back(timed(row, seconds >= row.seconds, minutes, sessionDate));
    }
    summary.achievements.push_back(timed(kHallOfFame, seconds >= kHallOfFame.seconds && saved, minutes, sessionDate));
    return summary;
}

}  // namespace

void GameLedgerFacts::add(const SealedEntry& entry) {
    switch (entry.kind) {
    case EventKind::VerifiedBinary:
        // An entry without a hash proves no binary, so it must not become the first one or enter
        // the set.
        if (entry.binarySHA256.empty()) break;
        // Only the first hash is kept for the summary, while binaryHashes below collects the later
        // ones too, for hasVerifiedBinary.
        if (!firstBinarySHA256) firstBinarySHA256 = entry.binarySHA256;
        binaryHashes.insert(entry.binarySHA256);
        break;
    case EventKind::VerifiedSession:
        sessionSeconds += entry.durationSeconds;
        ++sessionCount;
        // Overwritten without comparing, so the last entry in the list wins.
        lastSessionEpoch = entry.timestampEpoch;
        break;
    case EventKind::VerifiedSaveBackup:
        if (!entry.saveSHA256.empty()) saveHashes.insert(entry.saveSHA256);
        lastSaveEpoch = entry.timestampEpoch;
        break;
    // Leaves no trace in a game's facts; computeGamerLevelStatus counts the points of these
    // sessions directly.
    case EventKind::ConsoleOrWebSession: break;
    }
}

// Goes through all entries for a single game. For a whole list of games, LedgerByGame spares the
// repeated passes.
LocalGameProgressSummary localGameProgress(const std::string& gameKey, const std::string& title,
                                           std::span<const SealedEntry> verifiedEntries,
                                           const SavedGameVaultRecord* vaultRecord) {
    GameLedgerFacts facts;
    for (const SealedEntry& entry : verifiedEntries) {
        if (entry.gameKey == gameKey) facts.add(entry);
    }
    return summarise(gameKey, title, facts, vaultRecord);
}

LedgerByGame::LedgerByGame(std::span<const SealedEntry> verifiedEntries) {
    auto game = games_.end();
    for (const SealedEntry& entry : verifiedEntries) {
        // Entries of one game tend to come in runs; the last game found is tried first.
        if (game == games_.end() || game->first != entry.gameKey) {
            // Finds the game's facts or creates empty ones. For keys A, A, B the map is searched
            // twice, not three times; interleaved games cost more searches but give the same
            // facts.
            game = games_.try_emplace(entry.gameKey).first;
        }
        game->second.add(entry);
    }
}

const GameLedgerFacts* LedgerByGame::factsOf(std::string_view gameKey) const {
    const auto found = games_.find(gameKey);
    // The pointer leads into the map, so it must not outlive this object. Null means the game has
    // no entry.
    return found == games_.end() ? nullptr : &found->second;
}

LocalGameProgressSummary LedgerByGame::progress(const std::string& gameKey, const std::string& title,
                                                const SavedGameVaultRecord* vaultRecord) const {
    // A game without entries still gets a full summary, with its achievements listed and locked,
    // instead of none.
    static const GameLedgerFacts kNone;
    const GameLedgerFacts* facts = factsOf(gameKey);
    return summarise(gameKey, title, facts != nullptr ? *facts : kNone, vaultRecord);
}

bool LedgerByGame::hasVerifiedBinary(std::string_view gameKey, std::string_view binarySHA256) const {
    const GameLedgerFacts* facts = factsOf(gameKey);
    // Matches any binary the ledger has verified for this game, not just the first one shown in
    // the summary.
    return facts != nullptr && facts->binaryHashes.contains(binarySHA256);
}

bool LedgerByGame::hasSealedSave(std::string_view gameKey, std::string_view saveSHA256) const {
    const GameLedgerFacts* facts = factsOf(gameKey);
    return facts != nullptr && facts->saveHashes.contains(saveSHA256);
}

// Writes the figures as they stand in the summary together with the full achievement list. The two
// optional members are left out when absent, and sorted keys keep the text the same for the same
// summary, whatever the order of the calls here.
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
