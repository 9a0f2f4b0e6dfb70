#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tolvane::design {

// Text measures that QML's own string functions get wrong for what the user reads.
class UserText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The characters a reader sees in `text` (grapheme clusters), not its code points or UTF-16 units.
    Q_INVOKABLE int characterCount(const QString& text) const;
};

}  // namespace tolvane::design
