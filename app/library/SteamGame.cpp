/*
 * Derives a game's play and download state from its manifest fields and hashes the whole record.
 * downloadProgress() is the base of both download texts: when it has no fraction, the long text is
 * absent, while the badge falls back to a word. The hash must stay in step with the defaulted
 * equality, which compares all fields.
 */
#include "app/library/SteamGame.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>

#include "app/text/ByteCountText.h"

namespace tolvane::app {

bool SteamGame::isPlayable() const {
    return installState == steam::InstallState::Installed || installState == steam::InstallState::UpdateRequired;
}

std::optional<double> SteamGame::downloadProgress() const {
    // A total of zero would make the division below give infinity or not a number, so it counts as
    // unknown.
    if (installState != steam::InstallState::Downloading || bytesToDownload == 0) return std::nullopt;
    const double ratio = static_cast<double>(bytesDownloaded) / static_cast<double>(bytesToDownload);
    // 50 of 200 bytes gives 0.25, and 300 of 200 is held at 1.0.
    return std::clamp(ratio, 0.0, 1.0);
}

namespace {

// Rounding can reach the end early: a fraction of 0.996 gives 99.6 and shows "100%" before the
// last byte has arrived.
QString percentText(double fraction) {
    return QString::number(static_cast<long long>(std::lround(fraction * 100.0))) + QLatin1Char('%');
}

}  // namespace

std::optional<QString> SteamGame::downloadProgressText() const {
    const std::optional<double> fraction = downloadProgress();
    if (!fraction) return std::nullopt;
    return fileByteCountText(bytesDownloaded) + QStringLiteral(" / ") + fileByteCountText(bytesToDownload) +
           QStringLiteral(" \u00B7 ") + percentText(*fraction);
}

std::optional<QString> SteamGame::downloadBadgeText() const {
    if (installState != steam::InstallState::Downloading) return std::nullopt;
    const std::optional<double> fraction = downloadProgress();
    return fraction ? percentText(*fraction) : QStringLiteral("Downloading");
}

namespace {

// The marker keeps an absent value apart from a present but empty one, which equality also treats
// as different.
template <typename T>
std::size_t foldOptional(QtPrivate::QHashCombine combine, std::size_t seed, const std::optional<T>& value) {
    if (!value) return combine(seed, 0);
    return combine(combine(seed, 1), *value);
}

}  // namespace

std::size_t qHash(const SteamGame& game, std::size_t seed) noexcept {
    const QtPrivate::QHashCombine combine;
    const std::string_view state = steam::rawValue(game.installState);
    seed = combine(seed, game.appID);
    seed = combine(seed, game.name);
    seed = combine(seed, game.installDir);
    seed = combine(seed, game.sizeBytes);
    // The view is built with its length because a string_view need not end in a null character.
    seed = combine(seed, QLatin1StringView(state.data(), static_cast<qsizetype>(state.size())));
    seed = foldOptional(combine, seed, game.installFolderURL);
    seed = foldOptional(combine, seed, game.detectedExecutable);
    seed = combine(seed, game.sourceEngine);
    seed = combine(seed, game.bytesDownloaded);
    seed = combine(seed, game.bytesToDownload);
    return foldOptional(combine, seed, game.lastPlayedAt);
}

}  // namespace tolvane::app
