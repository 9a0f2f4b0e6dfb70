/*
 * Packs the library's game facts into variant maps and lists for the views. Texts become QStrings
 * and tints become theme colour names, so the views need neither the core types nor the tint enum.
 * infoCardMap puts the whole card together from the smaller builders here and the rules in
 * gamefacts, which decide the thresholds and wording.
 */
#include "app/library/GameFactsVariants.h"

#include "core/text/DecimalNumber.h"

namespace tolvane::app::library {

// The size is passed along because a string_view need not end in a null character.
QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QVariantMap pillMap(const GamePill& pill) {
    return {{QStringLiteral("label"), qtext(pill.label)},
            {QStringLiteral("symbol"), qtext(pill.symbol)},
            {QStringLiteral("tint"), qtext(themeColourName(pill.tint))}};
}

QVariantList pillList(const std::vector<GamePill>& pills) {
    QVariantList list;
    for (const GamePill& pill : pills) list.append(pillMap(pill));
    return list;
}

QVariantList factList(const std::vector<gamefacts::FactRow>& rows) {
    QVariantList list;
    for (const gamefacts::FactRow& row : rows) {
        list.append(
            QVariantMap{{QStringLiteral("label"), qtext(row.label)}, {QStringLiteral("value"), qtext(row.value)}});
    }
    return list;
}

QVariantMap chipMap(std::string_view label, PillTint tint) {
    return {{QStringLiteral("label"), qtext(label)}, {QStringLiteral("tint"), qtext(themeColourName(tint))}};
}

// The text and the bar take their tints from different rules: with nothing unlocked the percentage
// is secondary while the bar is the accent. A total of 0 gives a fraction of 0.
QVariantMap completionMap(const steam::SteamAchievementProgress& progress, bool spaced) {
    const std::string unlocked = text::formatInteger(progress.unlockedCount);
    const std::string total = text::formatInteger(progress.totalCount);
    const std::string count = spaced ? unlocked + " / " + total + " unlocked" : unlocked + "/" + total;
    return {{QStringLiteral("countText"), qtext(count)},
            {QStringLiteral("percentText"), qtext(progress.formattedPercent())},
            {QStringLiteral("percentTint"), qtext(themeColourName(gamefacts::completionTextTint(progress)))},
            {QStringLiteral("fraction"), gamefacts::completionFraction(progress)},
            {QStringLiteral("barTint"), qtext(themeColourName(gamefacts::completionBarTint(progress)))}};
}

QVariantMap infoCardMap(const ResolvedSteamGameDetails& details, const steam::SteamAchievementProgress* progress) {
    // This and the other optional parts stay invalid variants when there is nothing to show. Their
    // keys are in the map all the same, so a view has to test the value, not the key.
    QVariant metacritic;
    QVariant review;
    if (details.info) {
        // A score below 1 is treated like a missing one.
        if (const std::optional<std::int64_t> score = details.info->metacriticScore; score && *score >= 1) {
            metacritic =
                QVariantMap{{QStringLiteral("score"), qtext(text::formatInteger(*score))},
                            {QStringLiteral("tint"), qtext(themeColourName(gamefacts::metacriticTint(*score)))}};
        }
        if (const std::optional<std::string> label = details.info->reviewLabel()) {
            // The fallback counts only for a label without a percentage: 0 then gives orange and a
            // thumbs down.
            const std::int64_t percentage = details.info->reviewPercentage.value_or(0);
            review = QVariantMap{{QStringLiteral("label"), qtext(*label)},
                                 {QStringLiteral("tint"), qtext(themeColourName(gamefacts::reviewTint(percentage)))},
                                 {QStringLiteral("symbol"), qtext(gamefacts::reviewThumbSymbol(percentage))}};
        }
    }
    QVariant completion;
    // The null test has to come first, as the pointer is read right after it. Progress with no
    // achievements leaves the part unset, just as a null pointer does.
    if (progress != nullptr && progress->totalCount >= 1) completion = completionMap(*progress, false);
    return {{QStringLiteral("metacritic"), metacritic},
            {QStringLiteral("review"), review},
            {QStringLiteral("playModePills"), pillList(details.playModePills())},
            {QStringLiteral("featurePills"), pillList(details.featurePills())},
            {QStringLiteral("completion"), completion},
            {QStringLiteral("facts"), factList(gamefacts::infoCardFacts(details))}};
}

}  // namespace tolvane::app::library
