#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <string_view>

// The preferences as another program or a hand edit may leave them: any value under any name, whatever type
// the application's key gives it.
namespace tolvane::testing {

inline QString preferenceName(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

inline void plantPreference(std::string_view name, const QVariant& value) {
    QSettings settings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio"));
    settings.setValue(preferenceName(name), value);
    settings.sync();
}

inline QVariant plantedPreference(std::string_view name) {
    return QSettings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio")).value(preferenceName(name));
}

}  // namespace tolvane::testing
