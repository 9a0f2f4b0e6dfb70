/*
 * Gathers play times, the player level, app names and achievement progress from a list of Steam
 * folders. Play times and the level come from the accounts' local configuration files, which
 * localConfigs collects; names and achievements come from each folder's appcache. Each public
 * function walks the folders in the order given and has its own rule for an application or value
 * found more than once. That order matters where the first find stays: for the names, and for
 * achievements on a tie.
 */
#include "app/bottlesteam/SteamRootFacts.h"

#include <algorithm>
#include <span>
#include <string>

#include "app/bottlesteam/SteamFolders.h"
#include "core/steam/MappedFile.h"
#include "core/steam/TextVdf.h"

namespace tolvane::app::bottlesteam {

namespace fs = std::filesystem;
using tolvane::steam::SteamAchievementProgress;
using tolvane::steam::SteamPlaytimeRecord;

namespace {

// Gives one path for each entry of userdata without checking that the file is there, so callers
// either test for it or let the read fail.
std::vector<fs::path> localConfigs(const SteamRoots& roots) {
    std::vector<fs::path> files;
    for (const fs::path& root : roots) {
        const auto accounts = listFolder(root / "userdata", HiddenEntries::Skip);
        if (!accounts) continue;
        for (const fs::path& account : *accounts) files.push_back(localConfigOf(account));
    }
    return files;
}

// Takes each figure on its own, so the result can mix two accounts: 120 minutes in all with 0
// recent, merged with 90 and 30, gives 120 and 30. The application id is taken from held, so both
// records must be for the same application.
SteamPlaytimeRecord merged(const SteamPlaytimeRecord& held, const SteamPlaytimeRecord& found) {
    SteamPlaytimeRecord record;
    record.appID = held.appID;
    record.playtimeMinutes = std::max(held.playtimeMinutes, found.playtimeMinutes);
    // The outer max turns a negative recent time in both records into 0.
    record.playtime2WeeksMinutes =
        std::max<std::int64_t>(0, std::max(held.playtime2WeeksMinutes, found.playtime2WeeksMinutes));
    // A date on one side only is taken as it is; with none on either side the merged record has
    // none.
    if (held.lastPlayedUnixSeconds && found.lastPlayedUnixSeconds) {
        record.lastPlayedUnixSeconds = std::max(*held.lastPlayedUnixSeconds, *found.lastPlayedUnixSeconds);
    } else {
        record.lastPlayedUnixSeconds =
            held.lastPlayedUnixSeconds ? held.lastPlayedUnixSeconds : found.lastPlayedUnixSeconds;
    }
    return record;
}

constexpr std::string_view kStatsPrefix = "UserGameStats_";
constexpr std::string_view kSchemaPrefix = "UserGameStatsSchema_";
constexpr std::string_view kBinSuffix = ".bin";

// Absent when the text is no decimal number or is larger than 32 bits can hold, so the cast cannot
// cut anything off.
std::optional<std::uint32_t> appIDOf(std::string_view digits) {
    const auto value = tolvane::steam::parseUnsignedDecimal(digits, UINT32_MAX);
    if (!value) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

// "UserGameStats_<account>_<app>.bin": the application id is the last non-empty piece between underscores.
std::optional<std::uint32_t> statisticsAppID(std::string_view name) {
    // The name must end in ".bin", which statisticsFiles checks first; remove_suffix must not take
    // more than the view holds. "UserGameStats_123_570.bin" becomes "UserGameStats_123_570", whose
    // last piece gives 570.
    name.remove_suffix(kBinSuffix.size());
    while (!name.empty() && name.back() == '_') name.remove_suffix(1);
    const std::size_t underscore = name.rfind('_');
    const std::string_view last = underscore == std::string_view::npos ? name : name.substr(underscore + 1);
    return appIDOf(last);
}

// Keeps one file per application although every account has its own. Modification times are read
// only when two files compete, and on equal times the one listed first stays.
std::map<std::uint32_t, fs::path> statisticsFiles(const std::vector<fs::path>& entries) {
    std::map<std::uint32_t, fs::path> files;
    for (const fs::path& entry : entries) {
        const std::string name = entry.filename().string();
        if (!name.starts_with(kStatsPrefix) || name.starts_with(kSchemaPrefix) || !name.ends_with(kBinSuffix)) continue;
        const std::optional<std::uint32_t> appID = statisticsAppID(name);
        if (!appID) continue;
        const auto held = files.find(*appID);
        if (held == files.end()) {
            files.emplace(*appID, entry);
        } else if (modificationTime(entry) > modificationTime(held->second)) {
            held->second = entry;
        }
    }
    return files;
}

}  // namespace

// The first record of an application is stored as it is and each further one is merged into it, so
// the order of folders and accounts does not change the outcome.
std::map<std::uint32_t, SteamPlaytimeRecord> steamPlaytimeRecords(const SteamRoots& roots) {
    std::map<std::uint32_t, SteamPlaytimeRecord> records;
    for (const fs::path& config : localConfigs(roots)) {
        const std::optional<std::string> text = readUtf8(config);
        if (!text) continue;
        for (const auto& [appID, record] : tolvane::steam::parsePlaytimeRecords(*text)) {
            const auto held = records.find(appID);
            if (held == records.end()) {
                records.emplace(appID, record);
            } else {
                held->second = merged(held->second, record);
            }
        }
    }
    return records;
}

std::optional<std::int64_t> steamPlayerLevel(const SteamRoots& roots) {
    std::vector<fs::path> candidates;
    // localConfigs also names files that do not exist; they are left out here, before the sort
    // asks for their dates.
    for (fs::path& config : localConfigs(roots)) {
        if (existsAt(config)) candidates.push_back(std::move(config));
    }
    sortNewestFirst(candidates);
    // Newest first, the search ends at the first file that gives a level. A newer file that is
    // unreadable or holds no level does not end it; the next older one is tried.
    for (const fs::path& config : candidates) {
        const std::optional<std::string> text = readUtf8(config);
        if (!text) continue;
        if (const auto level = tolvane::steam::parsePlayerLevel(*text)) return level;
    }
    return std::nullopt;
}

tolvane::steam::AppInfoSummaries steamAppInfoNames(const SteamRoots& roots) {
    tolvane::steam::AppInfoSummaries summaries;
    for (const fs::path& root : roots) {
        for (auto& [appID, summary] : tolvane::steam::readAppInfoFile(root / "appcache" / "appinfo.vdf")) {
            // try_emplace leaves a summary that is already held untouched, which is what lets the
            // earlier folder win.
            summaries.try_emplace(appID, std::move(summary));
        }
    }
    return summaries;
}

std::map<std::uint32_t, SteamAchievementProgress> steamAchievementProgress(const SteamRoots& roots) {
    std::map<std::uint32_t, SteamAchievementProgress> result;
    for (const fs::path& root : roots) {
        const auto entries = listFolder(root / "appcache" / "stats", HiddenEntries::Skip);
        if (!entries) continue;
        // Built from the same listing as the schemas below, so a schema is paired only with
        // statistics from its own Steam folder.
        const std::map<std::uint32_t, fs::path> statistics = statisticsFiles(*entries);
        for (const fs::path& entry : *entries) {
            const std::string name = entry.filename().string();
            if (!name.starts_with(kSchemaPrefix) || !name.ends_with(kBinSuffix)) continue;
            if (name.size() < kSchemaPrefix.size() + kBinSuffix.size()) continue;
            // What lies between prefix and suffix is the application id:
            // "UserGameStatsSchema_570.bin" has 27 characters, and less 20 for the prefix and 4
            // for the suffix, 3 remain, "570".
            const std::optional<std::uint32_t> appID = appIDOf(std::string_view(name).substr(
                kSchemaPrefix.size(), name.size() - kSchemaPrefix.size() - kBinSuffix.size()));
            if (!appID) continue;
            const auto schema = tolvane::steam::MappedFile::open(entry);
            if (!schema) continue;
            const auto file = statistics.find(*appID);
            // A schema without a statistics file, or with one that cannot be opened, is still
            // parsed, with no statistics bytes. The mapping has a variable of its own because
            // statsBytes only views it and must not outlive it.
            const std::optional<tolvane::steam::MappedFile> stats =
                file != statistics.end() ? tolvane::steam::MappedFile::open(file->second) : std::nullopt;
            std::optional<std::span<const std::uint8_t>> statsBytes;
            if (stats) statsBytes = stats->bytes();
            std::optional<SteamAchievementProgress> progress =
                tolvane::steam::parseAchievementProgress(*appID, schema->bytes(), statsBytes);
            if (!progress) continue;
            const auto held = result.find(*appID);
            // Folders are walked in order, so with 12 unlocked held, a later copy with 12 is
            // skipped and one with 13 replaces it.
            if (held != result.end() && held->second.unlockedCount >= progress->unlockedCount) continue;
            result.insert_or_assign(*appID, std::move(*progress));
        }
    }
    return result;
}

}  // namespace tolvane::app::bottlesteam
