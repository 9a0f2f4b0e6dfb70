#pragma once

#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QQuickPaintedItem>
#include <QString>
#include <QVariantList>

namespace tolvane::design {

// One line of text filled with a vertical gradient from the top of its glyphs to their bottom (a symbol's glyph that
// QML's Text, which fills with one colour, cannot draw), sized as a Text of the same font would be. Painted with
// QPainter, so the software renderer and OpenGL draw the same picture.
class GradientText : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text MEMBER text_ NOTIFY appearanceChanged)
    Q_PROPERTY(QFont font MEMBER font_ NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList stops MEMBER stops_ NOTIFY appearanceChanged)

public:
    explicit GradientText(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    void updateImplicitSize();

    QString text_;
    QFont font_;
    QVariantList stops_;
};

}  // namespace tolvane::design
