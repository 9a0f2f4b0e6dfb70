#include "ChartPens.h"

#include <QLinearGradient>
#include <QPen>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QXYSeries>

namespace tolvane::app {

void ChartPens::dash(QObject* series, const QColor& color, double width, double dash, double gap) const {
    auto* line = qobject_cast<QXYSeries*>(series);
    if (line == nullptr || width <= 0) return;
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    // A dash pattern counts in pen widths.
    pen.setDashPattern({dash / width, gap / width});
    line->setPen(pen);
}

void ChartPens::verticalFill(QObject* series, const QColor& top, const QColor& bottom) const {
    auto* area = qobject_cast<QAreaSeries*>(series);
    if (area == nullptr) return;
    // In the area's own bounds, so the fill spans the drawn area whatever the scale.
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    area->setBrush(gradient);
}

}  // namespace tolvane::app
