#pragma once

#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>

#include <cstdint>

namespace tolvane::artwork {

// A picture of the art views, clipped to a rounded rectangle and drawn with smooth scaling: cropped to fill the
// item, or fitted inside it. Its `source` is an "image://" address of one of the engine's image providers, asked
// for the picture at the item's size in pixels; on a background thread, or at once when `asynchronous` is off
// (screenshots). Painted with QPainter, so the software renderer and OpenGL draw the same picture.
class ArtPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool crop READ crop WRITE setCrop NOTIFY cropChanged)
    Q_PROPERTY(bool asynchronous READ asynchronous WRITE setAsynchronous NOTIFY asynchronousChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY readyChanged)

public:
    explicit ArtPicture(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    QString source() const { return source_; }
    void setSource(const QString& source);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    bool crop() const { return crop_; }
    void setCrop(bool crop);
    bool asynchronous() const { return asynchronous_; }
    void setAsynchronous(bool asynchronous);
    // A picture has arrived for the current source.
    bool ready() const { return !picture_.isNull(); }
    QSize pictureSize() const { return picture_.size(); }

signals:
    void sourceChanged();
    void radiusChanged();
    void cropChanged();
    void asynchronousChanged();
    void readyChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void load();
    void accept(std::uint64_t request, const QImage& picture);

    QString source_;
    qreal radius_ = 0;
    bool crop_ = true;
    bool asynchronous_ = true;
    QImage picture_;
    QSize requested_;
    std::uint64_t request_ = 0;
};

}  // namespace tolvane::artwork
