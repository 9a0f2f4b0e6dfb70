#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>
#include <QString>

namespace tolvane::design {

// One of the application's named image assets ("tolvane-icon") drawn over the item, at the item's size in device
// pixels so it stays sharp at every size. Its picture is shared by the equal pictures of a window.
class AssetPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // Whether the application has the asset: without it the item draws nothing.
    Q_PROPERTY(bool ready READ ready NOTIFY nameChanged)

public:
    explicit AssetPicture(QQuickItem* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    bool ready() const { return ready_; }

signals:
    void nameChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QString name_;
    bool ready_ = false;
};

}  // namespace tolvane::design
