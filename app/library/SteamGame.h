#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/steam/SteamManifest.h"

namespace tolvane::app {

// One Steam game found in a bottle, as the runtime's Steam scan or the Whisky driver builds it.
struct SteamGame {
    std::uint32_t appID = 0;
    QString name;
    QString installDir;
    std::uint64_t sizeBytes = 0;
    steam::InstallState installState = steam::InstallState::Unknown;
    std::optional<QUrl> installFolderURL;
    std::optional<QString> detectedExecutable;
    QString sourceEngine;
    std::uint64_t bytesDownloaded = 0;
    std::uint64_t bytesToDownload = 0;
    std::optional<QDateTime> lastPlayedAt;

    std::uint32_t id() const { return appID; }

    // Steam can start the game: it is installed, possibly with an update pending.
    bool isPlayable() const;
    // Bytes downloaded over bytes to download, clamped to 0...1; absent unless downloading a known total.
    std::optional<double> downloadProgress() const;
    // Under the same condition: "<downloaded> / <total> · <percent>%", the sizes as file byte counts and the
    // percentage rounded half away from zero.
    std::optional<QString> downloadProgressText() const;
    // The download badge: the rounded percentage and "%", or "Downloading" without a known total; absent unless
    // downloading.
    std::optional<QString> downloadBadgeText() const;

    friend bool operator==(const SteamGame&, const SteamGame&) = default;
};

// Folds all eleven fields in declaration order: the install state as its raw text, an optional as a 0
// marker when absent or a 1 marker followed by its value.
std::size_t qHash(const SteamGame& game, std::size_t seed = 0) noexcept;

}  // namespace tolvane::app

template <>
struct std::hash<tolvane::app::SteamGame> {
    std::size_t operator()(const tolvane::app::SteamGame& game) const noexcept { return tolvane::app::qHash(game); }
};
