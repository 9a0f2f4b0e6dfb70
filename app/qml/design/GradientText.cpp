#include "app/qml/design/GradientText.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/qml/design/GlassShape.h"

namespace tolvane::design {

GradientText::GradientText(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &GradientText::appearanceChanged, this, [this] {
        updateImplicitSize();
        update();
    });
}

void GradientText::updateImplicitSize() {
    const QFontMetricsF metrics(font_);
    setImplicitSize(metrics.horizontalAdvance(text_), metrics.height());
}

void GradientText::paint(QPainter* painter) {
    const QGradientStops stops = gradientStopsFrom(stops_);
    if (text_.isEmpty() || stops.isEmpty()) return;
    const QFontMetricsF metrics(font_);
    // Centred in the item as a Text with centred alignments places its line.
    const QPointF baseline((width() - metrics.horizontalAdvance(text_)) / 2,
                           (height() - metrics.height()) / 2 + metrics.ascent());
    QPainterPath glyphs;
    glyphs.addText(baseline, font_, text_);
    // From the top of the drawn glyphs to their bottom, as a symbol's own picture would be filled.
    const QRectF drawn = glyphs.boundingRect();
    QLinearGradient gradient(QPointF(0, drawn.top()), QPointF(0, drawn.bottom()));
    gradient.setStops(stops);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(glyphs, gradient);
}

}  // namespace tolvane::design
