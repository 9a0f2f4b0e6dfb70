#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>

namespace tolvane::library {

// Lays its children out left to right at their implicit sizes and starts a new row when the next child would
// pass its right edge. A row is never broken before its first child, so a child wider than the item gets a row
// of its own and overflows it; rows are top-aligned, each starting below the tallest child of the row before.
// Children that are hidden or have no size (a Repeater) take no place. Without a width set it is 420 wide; its
// implicit height follows the rows.
class WrapPillFlowLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(qreal lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)

public:
    static constexpr qreal kUnproposedWidth = 420;

    explicit WrapPillFlowLayout(QQuickItem* parent = nullptr);

    qreal spacing() const { return spacing_; }
    void setSpacing(qreal spacing);
    qreal lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(qreal lineSpacing);

signals:
    void spacingChanged();
    void lineSpacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    void watch(QQuickItem* child);

    qreal spacing_ = 0;
    qreal lineSpacing_ = 0;
};

}  // namespace tolvane::library
