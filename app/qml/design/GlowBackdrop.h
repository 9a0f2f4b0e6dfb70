#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QVariantList>

namespace tolvane::design {

// A colour over the whole item with radial glows laid over it in order, drawn as one picture handed to the
// scene graph's texture: a window-sized backdrop is one texture, blended by nothing when the colour is opaque. The
// picture is painted at a quarter of the window's pixels each way and smoothed over it: glows have no edges.
//
// Each glow is an object {centerX, centerY, startRadius, endRadius, stops}: a radial gradient centred at
// (centerX, centerY) whose stops run from startRadius to endRadius; inside startRadius it shows the first stop,
// beyond endRadius the last. Stops are lists of {position, color} objects.
class GlowBackdrop : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER color_ NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList glows MEMBER glows_ NOTIFY appearanceChanged)

public:
    explicit GlowBackdrop(QQuickItem* parent = nullptr);

    // The backdrop in device pixels at `ratio`, as large as the item's texture.
    QImage picture(qreal ratio) const;

signals:
    void appearanceChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QColor color_ = Qt::transparent;
    QVariantList glows_;
};

}  // namespace tolvane::design
