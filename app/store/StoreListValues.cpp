/*
 * Copies programs, Whisky bottles and launcher statuses into lists of string-keyed maps. The three
 * conversions are independent and share no state; each goes through its input once, keeps its
 * order and returns an empty list for an empty input. Keys are written out by hand beside their
 * fields, so renaming a field does not rename what a reader looks up.
 */
#include "app/store/StoreListValues.h"

#include <QVariantMap>

namespace tolvane::app::listvalues {

namespace {

// An absent value adds no key at all; inserting an empty QString instead would reach QML as an
// empty string, not undefined. A present but empty string is still inserted.
void insertPresent(QVariantMap& map, const QString& key, const std::optional<QString>& value) {
    if (value) map.insert(key, *value);
}

}  // namespace

QVariantList programs(const std::vector<WindowsProgram>& programs) {
    QVariantList values;
    values.reserve(static_cast<qsizetype>(programs.size()));
    for (const WindowsProgram& program : programs) {
        values.append(QVariantMap{{QStringLiteral("id"), program.id},
                                  {QStringLiteral("name"), program.name},
                                  {QStringLiteral("folder"), program.folder},
                                  {QStringLiteral("path"), program.path},
                                  {QStringLiteral("engineLabel"), program.engineLabel}});
    }
    return values;
}

QVariantList whiskyBottles(const std::vector<whisky::Bottle>& bottles) {
    QVariantList values;
    values.reserve(static_cast<qsizetype>(bottles.size()));
    for (const whisky::Bottle& bottle : bottles) {
        values.append(QVariantMap{{QStringLiteral("name"), bottle.name}, {QStringLiteral("path"), bottle.path}});
    }
    return values;
}

QVariantList launchers(const std::vector<PCLauncherStatus>& launchers) {
    QVariantList values;
    values.reserve(static_cast<qsizetype>(launchers.size()));
    for (const PCLauncherStatus& status : launchers) {
        // The install state and note are computed here and stored as plain values, so the map does
        // not follow later changes of the status.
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

}  // namespace tolvane::app::listvalues
