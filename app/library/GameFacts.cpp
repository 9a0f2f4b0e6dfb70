/*
 * Turns resolved Steam details, achievement progress and play times into the colours, labelled
 * rows and short texts that describe a game, and picks the main action offered for it. The
 * functions keep no state between calls and work on their arguments alone. The card and the modal
 * build their rows separately, but share the helpers for languages, sizes and optional values, so
 * a change to a helper shows in each place that uses it.
 */
#include "app/library/GameFacts.h"

#include <algorithm>

#include "app/text/ByteCountText.h"
#include "core/steam/LocalConfig.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::gamefacts {

namespace {

constexpr std::size_t kAchievementPillLimit = 6;
constexpr std::string_view kDot = " \u00B7 ";

std::string byteCount(std::uint64_t bytes) { return fileByteCountText(bytes).toStdString(); }

// Only absence drops the row; a present but empty value still gets one.
void addWhenPresent(std::vector<FactRow>& rows, std::string_view label, const std::optional<std::string>& value) {
    if (value) rows.push_back({std::string(label), *value});
}

}  // namespace

// The limits are tested from the highest down, so the first match decides: 75 is green, 74 and 50
// are orange, 49 is red.
PillTint metacriticTint(std::int64_t score) {
    if (score >= 75) return PillTint::green;
    if (score >= 50) return PillTint::orange;
    return PillTint::red;
}

PillTint reviewTint(std::int64_t percentage) {
    if (percentage >= 80) return PillTint::green;
    if (percentage >= 65) return PillTint::blue;
    return PillTint::orange;
}

// The thumb and the tint have separate limits: 67 gives a blue thumbs down, 70 a blue thumbs up.
std::string_view reviewThumbSymbol(std::int64_t percentage) {
    return percentage >= 70 ? "hand.thumbsup.fill" : "hand.thumbsdown.fill";
}

PillTint completionTextTint(const steam::SteamAchievementProgress& progress) {
    // The rounded percentage is tested first, so the count of unlocked items matters only below
    // 50: 0 of 40 is secondary, 1 of 40 is the accent.
    if (progress.roundedPercent() >= 50) return PillTint::green;
    return progress.unlockedCount < 1 ? PillTint::secondary : PillTint::accent;
}

PillTint completionBarTint(const steam::SteamAchievementProgress& progress) {
    return completionBarTint(progress.roundedPercent());
}

PillTint completionBarTint(std::int64_t roundedPercent) {
    return roundedPercent >= 50 ? PillTint::green : PillTint::accent;
}

double completionFraction(const steam::SteamAchievementProgress& progress) {
    // Keeps the division from running with a zero total, which would give NaN or infinity; 12 of
    // 40 gives 0.3.
    if (progress.totalCount <= 0) return 0;
    return static_cast<double>(progress.unlockedCount) / static_cast<double>(progress.totalCount);
}

std::vector<GamePill> unlockedAchievementPills(const steam::SteamAchievementProgress& progress) {
    std::vector<GamePill> pills;
    for (const steam::SteamAchievementItem& item : progress.items) {
        // Locked items don't count towards the limit, so the loop may pass many of them before it
        // has six pills or reaches the end.
        if (pills.size() == kAchievementPillLimit) break;
        if (item.unlocked) pills.push_back({item.title, "checkmark.circle.fill", PillTint::yellow});
    }
    return pills;
}

std::string languagesText(const std::vector<std::string>& languages, std::optional<std::size_t> limit) {
    // The smaller of the two keeps the index inside the list when the limit is larger than it.
    const std::size_t shown = limit ? std::min(*limit, languages.size()) : languages.size();
    std::string text;
    for (std::size_t index = 0; index < shown; ++index) {
        if (index > 0) text += ", ";
        text += languages[index];
    }
    // Seven languages with a limit of five end in " +2"; with five or fewer nothing is added.
    if (shown < languages.size()) text += " +" + std::to_string(languages.size() - shown);
    return text;
}

std::vector<FactRow> infoCardFacts(const ResolvedSteamGameDetails& details) {
    std::vector<FactRow> rows;
    const std::optional<steam::AppInfoSummary>& info = details.info;
    if (info) {
        addWhenPresent(rows, "Developer", info->developer);
        // The optionals themselves are compared, so a publisher without a known developer keeps
        // its row and only an equal name is dropped.
        if (info->publisher && info->publisher != info->developer) rows.push_back({"Publisher", *info->publisher});
        addWhenPresent(rows, "Franchise", info->franchise);
        addWhenPresent(rows, "Released", info->formattedReleaseDate());
    }
    // Genre and platforms don't depend on the summary, so the card has at least these two rows.
    rows.push_back({"Genre", details.genreText()});
    rows.push_back({"Platforms", details.platformText()});
    if (info && !info->languages.empty()) rows.push_back({"Languages", languagesText(info->languages, 5)});
    return rows;
}

std::optional<std::string> playtimeText(std::int64_t minutes) {
    if (minutes < 1) return std::nullopt;
    return steam::formatMinutes(minutes);
}

std::string detailSubtitle(const ResolvedSteamGameDetails& details, const DetailContext& context) {
    std::vector<std::string> parts;
    if (details.info && details.info->developer) parts.push_back(*details.info->developer);
    // Without a summary the conditional yields nullopt, so releaseYear is never called on an empty
    // optional.
    if (const std::optional<std::int64_t> year = details.info ? details.info->releaseYear() : std::nullopt) {
        parts.push_back(std::to_string(*year));
    }
    parts.push_back(details.genreText());
    // A size of 0 counts as unknown and is left out rather than shown as zero bytes.
    if (context.installedGame != nullptr && context.installedGame->sizeBytes != 0) {
        parts.push_back(byteCount(context.installedGame->sizeBytes));
    }
    std::string text;
    for (const std::string& part : parts) {
        // Testing the text built so far keeps the line from starting with a dot, whichever part
        // comes first.
        if (!text.empty()) text += kDot;
        text += part;
    }
    return text;
}

std::vector<FactRow> detailFacts(const ResolvedSteamGameDetails& details, const DetailContext& context) {
    std::vector<FactRow> rows;
    const std::optional<steam::AppInfoSummary>& info = details.info;
    if (info) {
        addWhenPresent(rows, "Developer", info->developer);
        addWhenPresent(rows, "Publisher", info->publisher);
        addWhenPresent(rows, "Franchise", info->franchise);
        addWhenPresent(rows, "Release Date", info->formattedReleaseDate());
    }
    rows.push_back({"Genres", details.genreText()});
    rows.push_back({"Platforms", details.platformText()});
    if (const catalogue::GameDefinition* definition = details.definition) {
        // kDot is a string_view, which has no + with std::string before C++26, hence the
        // conversion.
        rows.push_back({"Engine & API", definition->engineName + std::string(kDot) + definition->graphicsAPI});
        rows.push_back(
            {"Recommended RAM", std::to_string(definition->minRamGiB) + text::platformWording(" GB+ Unified Memory")});
    }
    if (context.installedGame != nullptr && context.installedGame->sizeBytes != 0) {
        rows.push_back({"Install Size", byteCount(context.installedGame->sizeBytes)});
    }
    // The two-week time is only an addition to the total: below one minute in total the whole row
    // is absent, whatever the recent minutes say.
    if (const std::optional<std::string> played = playtimeText(context.playMinutes)) {
        std::string value = *played;
        if (context.twoWeekMinutes >= 1) {
            value += " (" + steam::formatMinutes(context.twoWeekMinutes) + " in last 2 weeks)";
        }
        rows.push_back({"Your Playtime", value});
    }
    rows.push_back({"Steam App ID", std::to_string(details.appID)});
    if (info && !info->languages.empty()) rows.push_back({"Languages", languagesText(info->languages, std::nullopt)});
    return rows;
}

// The order of the tests matters: a running game can be stopped even when its title is blocked,
// because that test comes before the anti-cheat one. A game that is present but not playable is
// treated like a missing one and leads to install, and a null definition blocks nothing.
DetailPrimaryAction detailPrimaryAction(const SteamGame* installedGame, bool running,
                                        const catalogue::GameDefinition* definition) {
    const bool installedAndPlayable = installedGame != nullptr && installedGame->isPlayable();
    if (installedAndPlayable && running) return DetailPrimaryAction::stop;
    if (definition != nullptr && definition->status == catalogue::CompatibilityStatus::blockedAntiCheat) {
        return DetailPrimaryAction::none;
    }
    return installedAndPlayable ? DetailPrimaryAction::play : DetailPrimaryAction::install;
}

}  // namespace tolvane::app::gamefacts
