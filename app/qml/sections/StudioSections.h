#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace tolvane::shell {

// The workspace sections and the icon rail's destinations as the views see them, from the one section table:
// raw values in declaration order, with each one's title, symbol, rail destination and page.
class StudioSections : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList all READ all CONSTANT)
    Q_PROPERTY(QVariantList destinations READ destinations CONSTANT)

public:
    using QObject::QObject;

    static QStringList all();
    // Top to bottom, each as {id, title, activeSymbol, symbol, sections}.
    static QVariantList destinations();
    // Empty for a text that names no section.
    Q_INVOKABLE static QString title(const QString& section);
    Q_INVOKABLE static QString symbol(const QString& section);
    Q_INVOKABLE static bool isSection(const QString& section);
    // The section's page as {module, type}; empty for a section that shows the canvas only.
    Q_INVOKABLE static QVariantMap page(const QString& section);
};

}  // namespace tolvane::shell
