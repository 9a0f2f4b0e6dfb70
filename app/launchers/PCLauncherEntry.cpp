/*
 * Hashes launcher entries and statuses over the same fields their equality compares, so equal
 * values hash alike, and words the install note. A status hash is a chain in which each step's
 * result seeds the next.
 */
#include "app/launchers/PCLauncherEntry.h"

#include <QFileInfo>
#include <QHashFunctions>

#include "core/text/PlatformWording.h"

namespace tolvane::app {
namespace {

template <typename T>
std::size_t hashOptional(const std::optional<T>& value, std::size_t seed) {
    // The leading 1 or 0 keeps an absent value apart from one that is present but empty.
    return value ? qHashMulti(seed, 1, *value) : qHashMulti(seed, 0);
}

}  // namespace

std::size_t qHash(const PCLauncherEntry& entry, std::size_t seed) noexcept {
    return qHashMulti(seed, entry.id, entry.name, entry.subtitle, entry.symbol, entry.downloadURLString,
                      entry.nativeAppCandidates, entry.bottleExeRelativePaths, entry.prefersCrossOverOpenSteam);
}

std::size_t qHash(const PCLauncherStatus& status, std::size_t seed) noexcept {
    seed = qHash(status.entry, seed);
    seed = hashOptional(status.nativeAppPath, seed);
    seed = hashOptional(status.bottleExePath, seed);
    return hashOptional(status.bottleName, seed);
}

QString PCLauncherStatus::installNote() const {
    // A native application wins when both kinds were found. Only the last suffix is cut from its
    // name: "Battle.net.app" gives "Battle.net".
    if (nativeAppPath)
        return QFileInfo(*nativeAppPath).completeBaseName() + QString::fromStdString(text::platformWording(" (Mac)"));
    if (bottleName && bottleExePath) return QString::fromUtf8("CrossOver \u00B7 ") + *bottleName;
    return QStringLiteral("Download Installer");
}

}  // namespace tolvane::app
