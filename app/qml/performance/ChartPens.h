#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

namespace tolvane::app {

// Pens that the charts' QML types cannot express: a dashed rule with a given dash and gap.
class ChartPens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Gives the line series a pen of `color`, `width` points wide, dashed `dash` points on and `gap` points off.
    Q_INVOKABLE void dash(QObject* series, const QColor& color, double width, double dash, double gap) const;
};

}  // namespace tolvane::app
