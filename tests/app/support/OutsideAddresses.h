#pragma once

#include <QSettings>
#include <QString>

#include "app/settings/Defaults.h"

// Every outside address the application reaches is a preference: the tests point each at a closed port of the
// loopback (or, for the Steam artwork, at a test's own loopback server), so that no test reaches the internet.
namespace tolvane::testing {

// The discard port of the loopback, where nothing listens: a request there fails at once.
inline constexpr char kNowhereHttp[] = "http://127.0.0.1:9";
// The same for the addresses that are taken only over https.
inline constexpr char kNowhereHttps[] = "https://127.0.0.1:9";

inline void pointArtworkHostsAt(const QString& origin) {
    namespace prefs = app::prefs;
    for (const auto* key :
         {&prefs::kSteamArtworkImageHostA, &prefs::kSteamArtworkImageHostB, &prefs::kSteamArtworkStoreHost}) {
        app::Defaults::write(*key, origin);
    }
}

inline void pointArtworkHostsNowhere() { pointArtworkHostsAt(QString::fromLatin1(kNowhereHttp)); }

// The artwork hosts, the store the offline catalogue asks, the Steam installer's download, the console engines'
// release listings and the engines' web pages.
inline void pointOutsideAddressesNowhere() {
    namespace prefs = app::prefs;
    pointArtworkHostsNowhere();
    const QString nowhere = QString::fromLatin1(kNowhereHttps);
    for (const auto* key : {&prefs::kSteamStoreURL, &prefs::kGitHubAPIBase, &prefs::kForgejoAPIBase,
                            &prefs::kCrossOverPageURL, &prefs::kWhiskyPageURL}) {
        app::Defaults::write(*key, nowhere);
    }
    app::Defaults::write(prefs::kSteamInstallerURL, nowhere + QStringLiteral("/SteamSetup.exe"));
}

// Empties the application's preferences for a test that needs them bare; `restoreTestPreferences` puts back the
// tests' own (every outside address pointed nowhere) when it is done.
inline void clearPreferences() { QSettings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio")).clear(); }
inline void restoreTestPreferences() {
    clearPreferences();
    pointOutsideAddressesNowhere();
}

}  // namespace tolvane::testing
