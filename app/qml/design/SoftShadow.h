#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QSizeF>

#include "app/qml/design/SharedPicture.h"

namespace tolvane::design {

// The blurred shadow of a rounded rectangle the size of the target item, drawn behind it. Fills the role of a
// drop shadow without shader effects, so the software renderer and OpenGL draw the same picture. The equal
// shadows of a window draw one texture between them, blurred once for the first of them, and no copy of the
// picture is kept beside it. A long shadow is drawn from the shadow of a short shape with its straight middle
// stretched, so shadows of every length with the same corners, blur and colour share one small texture.
class SoftShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal offsetX READ offsetX WRITE setOffsetX NOTIFY appearanceChanged)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY appearanceChanged)
    Q_PROPERTY(qreal shapeWidth READ shapeWidth WRITE setShapeWidth NOTIFY appearanceChanged)
    Q_PROPERTY(qreal shapeHeight READ shapeHeight WRITE setShapeHeight NOTIFY appearanceChanged)

public:
    explicit SoftShadow(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal blurRadius() const { return blurRadius_; }
    void setBlurRadius(qreal radius);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    qreal offsetX() const { return offsetX_; }
    void setOffsetX(qreal offset);
    qreal offsetY() const { return offsetY_; }
    void setOffsetY(qreal offset);
    qreal shapeWidth() const { return shapeWidth_; }
    void setShapeWidth(qreal width);
    qreal shapeHeight() const { return shapeHeight_; }
    void setShapeHeight(qreal height);

signals:
    void appearanceChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    void relayout();
    // How the picture may be drawn stretched: along each direction the shape is long enough in whole pixels for.
    PictureStretch stretch() const;

    QColor color_ = Qt::transparent;
    qreal blurRadius_ = 0;
    qreal cornerRadius_ = 0;
    qreal offsetX_ = 0;
    qreal offsetY_ = 0;
    qreal shapeWidth_ = 0;
    qreal shapeHeight_ = 0;
};

// The shadow of a `shape`-sized rounded rectangle of `cornerRadius`, blurred by `blurRadius` and tinted with
// `color`, the blur's reach added on every side. Safe from any thread.
QImage softShadowImage(const QSizeF& shape, qreal cornerRadius, qreal blurRadius, const QColor& color);

// Blurs the alpha of `image` in place with three box passes (close to a Gaussian of the given radius).
void blurAlpha(QImage& image, int radius);

}  // namespace tolvane::design
