#pragma once

#include <QStringView>
#include <QTextBoundaryFinder>

namespace tolvane::app {

// The characters a reader sees (grapheme clusters): "é" written as "e" and a combining accent, or a flag
// made of two code points, counts once.
inline qsizetype userCharacterCount(QStringView text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype clusters = 0;
    while (finder.toNextBoundary() != -1) ++clusters;
    return clusters;
}

}  // namespace tolvane::app
