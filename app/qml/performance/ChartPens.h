#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

namespace tolvane::app {

// Pens and fills that the charts' QML types cannot express: a dashed rule with a given dash and gap, and an area
// filled with a gradient.
class ChartPens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Gives the line series a pen of `color`, `width` points wide, dashed `dash` points on and `gap` points off.
    Q_INVOKABLE void dash(QObject* series, const QColor& color, double width, double dash, double gap) const;
    // Fills the area series from `top` at the top of its area to `bottom` at its foot.
    Q_INVOKABLE void verticalFill(QObject* series, const QColor& top, const QColor& bottom) const;
};

}  // namespace tolvane::app
