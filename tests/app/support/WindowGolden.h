#pragma once

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"

namespace tolvane::testing {

// Pixels whose largest channel difference is over `channelTolerance`; every pixel when the sizes differ.
inline int goldenOutliers(const QImage& actual, const QImage& expected, int channelTolerance = 10) {
    if (actual.size() != expected.size()) return actual.width() * actual.height();
    int count = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            const int difference =
                std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)), std::abs(qBlue(a) - qBlue(e))});
            if (difference > channelTolerance) ++count;
        }
    }
    return count;
}

// Compares the window, the pointer resting in its bottom right corner, with tests/golden/<file>; allows up to
// `outlierLimit` differing pixels. On a mismatch the rendering is written as <name>.actual.png into the working
// folder.
inline void expectWindowMatchesGolden(QQuickWindow& window, const std::string& file, int outlierLimit = 12) {
    const QPoint rest(window.width() - 1, window.height() - 1);
    QCursor::setPos(window.mapToGlobal(rest));
    QTest::mouseMove(&window, rest);
    QTest::qWait(300);
    const QImage actual = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    const QImage expected =
        QImage(QString::fromStdString(testDataPath("golden/" + file).string())).convertToFormat(QImage::Format_RGB32);
    const int found = expected.isNull() ? -1 : goldenOutliers(actual, expected);
    if (found < 0 || found > outlierLimit) {
        const std::string written = file.substr(0, file.size() - 4) + ".actual.png";
        actual.save(QString::fromStdString(written));
        ADD_FAILURE() << file << ": " << (found < 0 ? "no screenshot" : std::to_string(found) + " pixels differ")
                      << "; the rendering was written to " << written;
    }
}

}  // namespace tolvane::testing
