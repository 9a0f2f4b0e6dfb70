#pragma once

#include <QUrl>

#include <cstdint>
#include <vector>

// Where Steam artwork comes from: two image hosts serving pictures by file name, and the store's
// application-details service naming a game's header picture. Each origin is read from its preference and taken
// only when it is https, or http to a loopback address (tests serve artwork themselves); otherwise the public
// https host is used.
namespace tolvane::app::artwork {

struct SteamArtCandidate {
    QUrl url;
    // A hero banner fills the hero file and kind; anything else is kept as the header.
    bool isHero = false;
};

class SteamArtworkEndpoints {
public:
    static constexpr char kDefaultImageHostA[] = "https://shared.akamai.steamstatic.com";
    static constexpr char kDefaultImageHostB[] = "https://cdn.akamai.steamstatic.com";
    static constexpr char kDefaultStoreHost[] = "https://store.steampowered.com";

    // The three origins as the preferences give them now.
    static SteamArtworkEndpoints configured();

    // The five pictures to try in order: hero banners first when `preferHero`, else headers, then capsules.
    std::vector<SteamArtCandidate> candidates(std::uint32_t appID, bool preferHero) const;
    // The store's details of one game ("/api/appdetails?appids=<id>").
    QUrl appDetails(std::uint32_t appID) const;
    // Whether the header address the store answered may be fetched: https only, or loopback http when the store
    // itself is a loopback http host.
    bool acceptsHeaderImage(const QUrl& address) const;

    const QUrl& storeHost() const { return storeHost_; }

private:
    QUrl imageHostA_;
    QUrl imageHostB_;
    QUrl storeHost_;
};

}  // namespace tolvane::app::artwork
