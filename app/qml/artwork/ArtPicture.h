#pragma once

#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QPointer>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QString>

#include <cstdint>

namespace tolvane::artwork {

// A picture of the art views, clipped to a rounded rectangle and drawn with smooth scaling: cropped to fill the
// item, or fitted inside it. Its `source` is an "image://" address of one of the engine's image providers, asked
// for the picture at the item's size in pixels; on a background thread, or at once when `asynchronous` is off.
// `loading` holds while an answer for the current source is awaited. Painted with QPainter, so the software renderer
// and OpenGL draw the same picture; its texture is shared by the items of a window showing the same picture at the
// same size, and no painted copy is kept beside it.
//
// `identity` names what the pictures show (a game). Without one, every new source drops the picture at once. With
// one, a new source of the same identity (a new revision, a bigger size) keeps the picture shown until its answer
// came, and a new identity drops it at once, so the item never shows one game's picture for another. When the
// source answers nothing, `fetchSource`, an address of an asynchronous image provider, is asked once for the
// identity (never in synchronous mode); its picture is kept for the identity and shown whenever the source has
// none. A new identity, or the item going away, cancels that request, and its answer is then dropped.
class ArtPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool crop READ crop WRITE setCrop NOTIFY cropChanged)
    Q_PROPERTY(bool asynchronous READ asynchronous WRITE setAsynchronous NOTIFY asynchronousChanged)
    Q_PROPERTY(QString identity READ identity WRITE setIdentity NOTIFY identityChanged)
    Q_PROPERTY(QString fetchSource READ fetchSource WRITE setFetchSource NOTIFY fetchSourceChanged)
    Q_PROPERTY(bool fetching READ fetching NOTIFY fetchingChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY readyChanged)

public:
    explicit ArtPicture(QQuickItem* parent = nullptr);
    ~ArtPicture() override;

    // Paints the picture as the item shows it with `painter`, in item coordinates.
    void paint(QPainter* painter) const;

    QString source() const { return source_; }
    void setSource(const QString& source);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    bool crop() const { return crop_; }
    void setCrop(bool crop);
    bool asynchronous() const { return asynchronous_; }
    void setAsynchronous(bool asynchronous);
    QString identity() const { return identity_; }
    void setIdentity(const QString& identity);
    QString fetchSource() const { return fetchSource_; }
    void setFetchSource(const QString& fetchSource);
    // The request of `fetchSource` is under way.
    bool fetching() const { return !response_.isNull(); }
    bool loading() const { return awaited_ != 0; }
    // A picture has arrived for the current source.
    bool ready() const { return !picture_.isNull(); }
    QSize pictureSize() const { return picture_.size(); }

signals:
    void sourceChanged();
    void radiusChanged();
    void cropChanged();
    void asynchronousChanged();
    void identityChanged();
    void fetchSourceChanged();
    void fetchingChanged();
    void loadingChanged();
    void readyChanged();

protected:
    void componentComplete() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void load();
    void accept(std::uint64_t request, const QImage& picture);
    void show(const QImage& picture);
    void startFetch();
    void fetchEnded();
    void cancelFetch(bool announce = true);
    void awaitAnswer(std::uint64_t request);

    QString source_;
    qreal radius_ = 0;
    bool crop_ = true;
    bool asynchronous_ = true;
    QString identity_;
    QString fetchSource_;
    QImage picture_;
    // What `fetchSource` gave for the identity, and whether it was asked.
    QImage fetched_;
    bool fetchAsked_ = false;
    QPointer<QQuickImageResponse> response_;
    QSize requested_;
    std::uint64_t request_ = 0;
    // The request a background answer is awaited for, 0 when none is.
    std::uint64_t awaited_ = 0;
};

}  // namespace tolvane::artwork
