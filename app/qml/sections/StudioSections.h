#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tolvane::shell {

// The workspace sections as the views see them: raw values in declaration order, with each one's title and
// symbol from the store's one table.
class StudioSections : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList all READ all CONSTANT)

public:
    using QObject::QObject;

    static QStringList all();
    // Empty for a text that names no section.
    Q_INVOKABLE static QString title(const QString& section);
    Q_INVOKABLE static QString symbol(const QString& section);
    Q_INVOKABLE static bool isSection(const QString& section);
};

}  // namespace tolvane::shell
