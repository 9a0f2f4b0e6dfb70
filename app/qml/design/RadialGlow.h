#pragma once

#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QQuickItem>
#include <QVariantList>

namespace tolvane::design {

// A radial gradient over the whole item, centred at (centerX, centerY), whose stops run from startRadius to
// endRadius; inside startRadius it shows the first stop, beyond endRadius the last. Drawn as one picture handed
// to the scene graph's texture, so a window-sized glow is held once rather than as a painted copy beside it.
class RadialGlow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal centerX MEMBER centerX_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal centerY MEMBER centerY_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal startRadius MEMBER startRadius_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal endRadius MEMBER endRadius_ NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList stops MEMBER stops_ NOTIFY appearanceChanged)

public:
    explicit RadialGlow(QQuickItem* parent = nullptr);

    // The glow in device pixels at `ratio`, as large as the item's texture.
    QImage picture(qreal ratio) const;

signals:
    void appearanceChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    qreal centerX_ = 0;
    qreal centerY_ = 0;
    qreal startRadius_ = 0;
    qreal endRadius_ = 0;
    QVariantList stops_;
};

}  // namespace tolvane::design
