#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <string_view>
#include <vector>

#include "app/library/GameFacts.h"
#include "app/library/ResolvedSteamGameDetails.h"
#include "core/steam/AchievementProgress.h"

// The library's game facts in the form the views read: lists of maps with text members and colour names.
namespace tolvane::app::library {

QString qtext(std::string_view text);
// {label, symbol, tint}
QVariantMap pillMap(const GamePill& pill);
QVariantList pillList(const std::vector<GamePill>& pills);
// {label, value}
QVariantList factList(const std::vector<gamefacts::FactRow>& rows);
// {label, tint}
QVariantMap chipMap(std::string_view label, PillTint tint);
// The completion of a game's achievements: {countText, percentText, percentTint, fraction, barTint}; the count
// as "12/40", or with `spaced` as "12 / 40 unlocked".
QVariantMap completionMap(const steam::SteamAchievementProgress& progress, bool spaced);

// The inspector's info card: {metacritic: {score, tint} or null, review: {label, tint, symbol} or null,
// playModePills, featurePills, completion or null, facts}.
QVariantMap infoCardMap(const ResolvedSteamGameDetails& details, const steam::SteamAchievementProgress* progress);

}  // namespace tolvane::app::library
