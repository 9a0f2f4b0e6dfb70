#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

class QQmlEngine;

namespace tolvane::app::shots {

// Holds one property of the engine's design system (TolvaneTheme) at a value while it lives; the property's own
// binding (the desktop's colour scheme) comes back when it goes. Null when the design system cannot be reached.
std::unique_ptr<QObject> holdThemeProperty(QQmlEngine& engine, const QString& property, const QVariant& value);

}  // namespace tolvane::app::shots
