/*
 * Keeps the latest launcher statuses and turns them into the maps the views read. A new list
 * enters through setLaunchers, and the signal it can raise is the one all three properties notify
 * with, so list, count and installed count are read again together. The maps are built afresh from
 * the stored statuses at each read.
 */
#include "app/launchers/PCLaunchers.h"

#include <QVariantMap>

#include <algorithm>
#include <utility>

#include "app/modelbase/PublishedValue.h"

namespace tolvane::app {

namespace {

// An absent optional adds no key at all, so a QML view reads undefined for it rather than an empty
// string.
void insertPresent(QVariantMap& map, const QString& key, const std::optional<QString>& value) {
    if (value) map.insert(key, *value);
}

}  // namespace

void PCLaunchers::setLaunchers(std::vector<PCLauncherStatus> launchers) {
    publishValue(this, launchers_, std::move(launchers), &PCLaunchers::launchersChanged);
}

QVariantList PCLaunchers::values() const {
    QVariantList values;
    values.reserve(static_cast<qsizetype>(launchers_.size()));
    for (const PCLauncherStatus& status : launchers_) {
        QVariantMap map{{QStringLiteral("id"), status.entry.id},
                        {QStringLiteral("name"), status.entry.name},
                        {QStringLiteral("subtitle"), status.entry.subtitle},
                        {QStringLiteral("symbol"), status.entry.symbol},
                        {QStringLiteral("downloadURLString"), status.entry.downloadURLString},
                        {QStringLiteral("isInstalled"), status.isInstalled()},
                        {QStringLiteral("installNote"), status.installNote()}};
        insertPresent(map, QStringLiteral("nativeAppPath"), status.nativeAppPath);
        insertPresent(map, QStringLiteral("bottleExePath"), status.bottleExePath);
        insertPresent(map, QStringLiteral("bottleName"), status.bottleName);
        values.append(map);
    }
    return values;
}

int PCLaunchers::installedCount() const {
    return static_cast<int>(std::count_if(launchers_.begin(), launchers_.end(),
                                          [](const PCLauncherStatus& status) { return status.isInstalled(); }));
}

}  // namespace tolvane::app
