#pragma once

#include <QColor>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace tolvane::design {

// A gradient of a single `colour`, in the stop list the painted items read from QML.
inline QVariantList oneStop(const QColor& colour) {
    return {QVariantMap{{QStringLiteral("position"), 0.0}, {QStringLiteral("color"), colour}}};
}

}  // namespace tolvane::design
