#pragma once

#include <QSettings>
#include <QString>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/settings/Defaults.h"

// Every outside address the application reaches is a preference: the tests point each at a closed port of the
// loopback (or, for the Steam artwork, at a test's own loopback server), so that no test reaches the internet.
namespace tolvane::testing {

// The discard port of the loopback, where nothing listens: a request there fails at once.
inline constexpr char kNowhereHttp[] = "http://127.0.0.1:9";
// The same for the addresses that are taken only over https.
inline constexpr char kNowhereHttps[] = "https://127.0.0.1:9";

// Every outside address the application reaches and where the tests point it: the artwork hosts at `artworkOrigin`,
// the store the offline catalogue asks, the Steam installer's download, the console engines' release listings and
// the engines' web pages nowhere.
inline std::vector<std::pair<std::string_view, QString>> testOutsideAddresses(
    const QString& artworkOrigin = QString::fromLatin1(kNowhereHttp)) {
    namespace prefs = app::prefs;
    std::vector<std::pair<std::string_view, QString>> addresses;
    for (const auto* key :
         {&prefs::kSteamArtworkImageHostA, &prefs::kSteamArtworkImageHostB, &prefs::kSteamArtworkStoreHost}) {
        addresses.emplace_back(key->name, artworkOrigin);
    }
    const QString nowhere = QString::fromLatin1(kNowhereHttps);
    for (const auto* key : {&prefs::kSteamStoreURL, &prefs::kGitHubAPIBase, &prefs::kForgejoAPIBase,
                            &prefs::kCrossOverPageURL, &prefs::kWhiskyPageURL}) {
        addresses.emplace_back(key->name, nowhere);
    }
    addresses.emplace_back(prefs::kSteamInstallerURL.name, nowhere + QStringLiteral("/SteamSetup.exe"));
    return addresses;
}

inline void pointArtworkHostsAt(const QString& origin) {
    namespace prefs = app::prefs;
    for (const auto* key :
         {&prefs::kSteamArtworkImageHostA, &prefs::kSteamArtworkImageHostB, &prefs::kSteamArtworkStoreHost}) {
        app::Defaults::write(*key, origin);
    }
}

inline void pointArtworkHostsNowhere() { pointArtworkHostsAt(QString::fromLatin1(kNowhereHttp)); }

inline void pointOutsideAddressesNowhere() {
    for (const auto& [name, address] : testOutsideAddresses()) {
        app::Defaults::write(app::prefs::TextKey{name}, address);
    }
}

// The text of a preferences file for a program a test starts: every outside address pointed as
// `testOutsideAddresses` points them, then the lines of `more`.
inline std::string outsideAddressesPreferences(const QString& artworkOrigin, const std::string& more = {}) {
    std::string text = "[General]\n";
    for (const auto& [name, address] : testOutsideAddresses(artworkOrigin)) {
        text += std::string(name) + "=" + address.toStdString() + "\n";
    }
    return text + more;
}

// Empties the application's preferences for a test that needs them bare; `restoreTestPreferences` puts back the
// tests' own (every outside address pointed nowhere) when it is done.
inline void clearPreferences() { QSettings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio")).clear(); }
inline void restoreTestPreferences() {
    clearPreferences();
    pointOutsideAddressesNowhere();
}

}  // namespace tolvane::testing
