#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "app/settings/Defaults.h"
#include "app/settings/PreferenceKeys.h"
#include "tests/app/support/AppTestingNamespace.h"

namespace tolvane::app::testing {

// One member of every map of a page model's list, as text.
inline QStringList mapTexts(const QVariantList& maps, const char* key) {
    QStringList result;
    for (const QVariant& map : maps) result.append(map.toMap().value(QString::fromLatin1(key)).toString());
    return result;
}

// The optimizer restores the last tuned profile when it is made: a page model's test starts without one, and
// leaves none behind. Declare it before the store.
struct NoStoredProfile {
    NoStoredProfile() { Defaults::removeName(prefs::kLastProfile.name); }
    ~NoStoredProfile() { Defaults::removeName(prefs::kLastProfile.name); }
    NoStoredProfile(const NoStoredProfile&) = delete;
    NoStoredProfile& operator=(const NoStoredProfile&) = delete;
};

}  // namespace tolvane::app::testing
