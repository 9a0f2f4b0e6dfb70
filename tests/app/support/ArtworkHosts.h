#pragma once

#include <QSettings>
#include <QString>

#include "app/settings/Defaults.h"

// Where the tests' Steam artwork downloads go: a test's own loopback server, else a closed loopback port, so that no
// test reaches the public image hosts.
namespace tolvane::testing {

inline void pointArtworkHostsAt(const QString& origin) {
    namespace prefs = app::prefs;
    for (const auto* key :
         {&prefs::kSteamArtworkImageHostA, &prefs::kSteamArtworkImageHostB, &prefs::kSteamArtworkStoreHost}) {
        app::Defaults::write(*key, origin);
    }
}

// The discard port of the loopback, where nothing listens: a download there fails at once.
inline void pointArtworkHostsNowhere() { pointArtworkHostsAt(QStringLiteral("http://127.0.0.1:9")); }

// Empties the application's preferences for a test that needs them bare; `restoreTestPreferences` puts back the
// tests' own (the artwork hosts pointed nowhere) when it is done.
inline void clearPreferences() { QSettings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio")).clear(); }
inline void restoreTestPreferences() {
    clearPreferences();
    pointArtworkHostsNowhere();
}

}  // namespace tolvane::testing
