/*
 * Creates a QML Binding on the design system from inline source and hands its ownership to the
 * caller.
 */
#include "app/shots/ThemeSwitch.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(themeSwitchLog, "tolvane.shots.theme")

namespace tolvane::app::shots {

std::unique_ptr<QObject> holdThemeProperty(QQmlEngine& engine, const QString& property, const QVariant& value) {
    QQmlComponent component(&engine);
    component.setData(QByteArrayLiteral("import QtQml\nimport Tolvane.Design\nBinding { target: TolvaneTheme }\n"),
                      QUrl());
    // Name and value go in as initial properties, set before the Binding takes effect, so the
    // source text is the same for each property.
    std::unique_ptr<QObject> binding(component.createWithInitialProperties(
        {{QStringLiteral("property"), property}, {QStringLiteral("value"), value}}));
    if (binding == nullptr) qCWarning(themeSwitchLog) << "cannot hold" << property << component.errorString();
    return binding;
}

}  // namespace tolvane::app::shots
