/*
 * Places visible children in wrapping rows, with all positioning done in one polish step. Changes
 * to spacing, width, the set of children or a child's implicit size or visibility only request a
 * polish, so several changes before a frame share one layout pass. That pass then reports the
 * height of the rows as the implicit height.
 */
#include "WrapPillFlowLayout.h"

#include <algorithm>

namespace tolvane::library {

WrapPillFlowLayout::WrapPillFlowLayout(QQuickItem* parent) : QQuickItem(parent) { setImplicitWidth(kUnproposedWidth); }

void WrapPillFlowLayout::setSpacing(qreal spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    polish();
    emit spacingChanged();
}

void WrapPillFlowLayout::setLineSpacing(qreal lineSpacing) {
    if (lineSpacing == lineSpacing_) return;
    lineSpacing_ = lineSpacing;
    polish();
    emit lineSpacingChanged();
}

void WrapPillFlowLayout::watch(QQuickItem* child) {
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
}

void WrapPillFlowLayout::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemChildAddedChange) {
        watch(value.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // A child that moved to another parent would otherwise go on requesting polishes here.
        disconnect(value.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void WrapPillFlowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Height is left out because no position depends on it, and the layout itself can change it
    // through the implicit height.
    if (newGeometry.width() != oldGeometry.width()) polish();
}

void WrapPillFlowLayout::componentComplete() {
    QQuickItem::componentComplete();
    polish();
}

void WrapPillFlowLayout::updatePolish() {
    const qreal available = width();
    qreal x = 0;
    qreal y = 0;
    qreal rowHeight = 0;
    for (QQuickItem* child : childItems()) {
        const qreal w = child->implicitWidth();
        const qreal h = child->implicitHeight();
        if (!child->isVisible() || (w <= 0 && h <= 0)) continue;
        // With 100 available and spacing 10, widths 40 and 50 share a row: x is 50 and 50 + 50
        // does not exceed 100. A third child starts at x 110 and wraps.
        if (x > 0 && x + w > available) {
            y += rowHeight + lineSpacing_;
            x = 0;
            rowHeight = 0;
        }
        child->setPosition(QPointF(x, y));
        child->setSize(QSizeF(w, h));
        x += w + spacing_;
        rowHeight = std::max(rowHeight, h);
    }
    setImplicitHeight(y + rowHeight);
}

}  // namespace tolvane::library
