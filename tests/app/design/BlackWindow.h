#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTest>

namespace tolvane::design {

// What a window cleared to black shows where `picture` is drawn over it.
inline QImage overBlack(const QImage& picture) {
    QImage expected(picture.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::black);
    QPainter painter(&expected);
    painter.drawImage(0, 0, picture);
    return expected;
}

// Shows `window` at `size` with a black clear colour.
inline void showBlack(QQuickWindow& window, QSize size) {
    window.setColor(Qt::black);
    window.resize(size);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

// The `area` of a window's grab, in the format pictures are painted in.
inline QImage grabbedAt(const QImage& grab, const QRect& area) {
    return grab.copy(area).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace tolvane::design
