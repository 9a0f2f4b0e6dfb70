/*
 * Turns a game's offline verdict into the symbol, label, tone and help text of its badge. Each
 * call to badge asks the catalogue afresh and nothing is kept here. The store's version signal is
 * passed on as this object's own, which makes a binding that reads version ask again.
 */
#include "app/offline/OfflineBadges.h"

#include "app/offline/GuiThread.h"

#include <cmath>
#include <cstdint>

#include "app/offline/OfflineCatalog.h"
#include "app/offline/OfflineStore.h"

namespace tolvane::app {
namespace {

// Both pointers refer to string literals, so a look can be copied and returned freely.
struct BadgeLook {
    const char* symbol;
    const char* tone;
};

BadgeLook look(offline::OfflineVerdict verdict) {
    switch (verdict) {
    case offline::OfflineVerdict::WorksOffline: return {"wifi.slash", "green"};
    case offline::OfflineVerdict::NeedsFirstSignIn: return {"wifi.exclamationmark", "orange"};
    case offline::OfflineVerdict::OnlineOnly: return {"wifi", "secondary"};
    // Leaves the switch to share the final return, which also covers a value outside the
    // enumerators.
    case offline::OfflineVerdict::Unknown: break;
    }
    return {"questionmark.circle", "secondary"};
}

}  // namespace

OfflineBadges& OfflineBadges::shared() {
    static OfflineBadges* badges = onGuiThread(new OfflineBadges(OfflineCatalog::shared(), OfflineStore::shared()));
    return *badges;
}

OfflineBadges::OfflineBadges(OfflineCatalog& catalog, OfflineStore& store, QObject* parent)
    : QObject(parent), catalog_(catalog), store_(store) {
    connect(&store_, &OfflineStore::versionChanged, this, &OfflineBadges::versionChanged);
}

int OfflineBadges::version() const { return store_.version(); }

QVariantMap OfflineBadges::badge(double appID) const {
    std::optional<offline::OfflineEntry> entry;
    // The id arrives as a double, and converting one outside the target's range is undefined, so
    // it is checked first. 4294967295 is the largest 32-bit id and passes; -1, 4294967296 and 10.5
    // do not, and NaN fails the comparisons.
    if (appID >= 0 && appID <= 4294967295.0 && std::trunc(appID) == appID) {
        entry = catalog_.entry(static_cast<std::uint32_t>(appID));
    }
    // A rejected id and a game without an entry both end here as Unknown, with an empty help text.
    const offline::OfflineVerdict verdict = entry ? entry->verdict : offline::OfflineVerdict::Unknown;
    const BadgeLook shown = look(verdict);
    return {{QStringLiteral("symbol"), QString::fromLatin1(shown.symbol)},
            {QStringLiteral("label"), QString::fromStdString(std::string(offline::label(verdict)))},
            {QStringLiteral("tone"), QString::fromLatin1(shown.tone)},
            {QStringLiteral("help"), entry ? QString::fromStdString(entry->note) : QString()}};
}

}  // namespace tolvane::app
