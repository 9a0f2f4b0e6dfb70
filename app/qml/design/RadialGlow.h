#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickPaintedItem>
#include <QVariantList>

namespace tolvane::design {

// A radial gradient over the whole item, centred at (centerX, centerY), whose stops run from startRadius to
// endRadius; inside startRadius it shows the first stop, beyond endRadius the last.
class RadialGlow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal centerX MEMBER centerX_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal centerY MEMBER centerY_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal startRadius MEMBER startRadius_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal endRadius MEMBER endRadius_ NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList stops MEMBER stops_ NOTIFY appearanceChanged)

public:
    explicit RadialGlow(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    qreal centerX_ = 0;
    qreal centerY_ = 0;
    qreal startRadius_ = 0;
    qreal endRadius_ = 0;
    QVariantList stops_;
};

}  // namespace tolvane::design
