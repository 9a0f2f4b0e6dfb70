#include "ChartPens.h"

#include <QPen>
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

}  // namespace tolvane::app
