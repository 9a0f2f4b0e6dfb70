/*
 * Builds the addresses from which a game's pictures can be downloaded, without fetching anything
 * itself. configured() settles the three origins once from the preferences, so an instance keeps
 * its hosts even when a preference changes later. The other methods put fixed paths on those
 * origins, and the store origin's scheme also decides which header addresses acceptsHeaderImage()
 * lets through.
 */
#include "app/artwork/SteamArtworkEndpoints.h"

#include <QUrlQuery>

#include "app/platform/network/DownloadAddress.h"
#include "app/settings/Defaults.h"

namespace tolvane::app::artwork {

namespace {

// The scheme, host and port of the preference's address when it may be used; the default otherwise.
QUrl configuredOrigin(const prefs::TextKey& key, const char* fallback) {
    if (const auto text = Defaults::read(key)) {
        const QUrl address(*text, QUrl::StrictMode);
        // An absent preference and a refused one both end at the fallback. Only scheme, host and
        // port are kept, because onOrigin() sets the path afterwards and a leftover query or user
        // name would otherwise travel with every request.
        if (platform::isAllowedDownloadAddress(address, true))
            return address.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    }
    return QUrl(QString::fromLatin1(fallback));
}

QUrl onOrigin(const QUrl& origin, const QString& path) {
    QUrl address = origin;
    address.setPath(path);
    return address;
}

}  // namespace

SteamArtworkEndpoints SteamArtworkEndpoints::configured() {
    SteamArtworkEndpoints endpoints;
    endpoints.imageHostA_ = configuredOrigin(prefs::kSteamArtworkImageHostA, kDefaultImageHostA);
    endpoints.imageHostB_ = configuredOrigin(prefs::kSteamArtworkImageHostB, kDefaultImageHostB);
    endpoints.storeHost_ = configuredOrigin(prefs::kSteamArtworkStoreHost, kDefaultStoreHost);
    return endpoints;
}

std::vector<SteamArtCandidate> SteamArtworkEndpoints::candidates(std::uint32_t appID, bool preferHero) const {
    const QString id = QString::number(appID);
    const auto onA = [&](const char* name) {
        return onOrigin(imageHostA_,
                        QStringLiteral("/store_item_assets/steam/apps/") + id + QLatin1Char('/') + QLatin1String(name));
    };
    const auto onB = [&](const char* name) {
        return onOrigin(imageHostB_, QStringLiteral("/steam/apps/") + id + QLatin1Char('/') + QLatin1String(name));
    };
    if (preferHero) {
        // The flag follows the picture, not the request: the header and capsule fallbacks are
        // marked false even when a hero was asked for, so they are never stored as a hero.
        return {{onA("library_hero.jpg"), true},
                {onB("library_hero.jpg"), true},
                {onA("header.jpg"), false},
                {onB("header.jpg"), false},
                {onA("capsule_616x353.jpg"), false}};
    }
    return {{onA("header.jpg"), false},
            {onB("header.jpg"), false},
            {onA("capsule_616x353.jpg"), false},
            {onB("capsule_616x353.jpg"), false},
            {onA("library_600x900.jpg"), false}};
}

QUrl SteamArtworkEndpoints::appDetails(std::uint32_t appID) const {
    QUrl address = onOrigin(storeHost_, QStringLiteral("/api/appdetails"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("appids"), QString::number(appID));
    address.setQuery(query);
    return address;
}

bool SteamArtworkEndpoints::acceptsHeaderImage(const QUrl& address) const {
    // The second argument permits loopback http. With an https store it is false, so the store's
    // answer cannot lead to an http address, not even a loopback one.
    return platform::isAllowedDownloadAddress(address, storeHost_.scheme() == QLatin1String("http"));
}

}  // namespace tolvane::app::artwork
