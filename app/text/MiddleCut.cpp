#include "app/text/MiddleCut.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

#include <vector>

namespace tolvane::app {
namespace {

constexpr QChar kEllipsis(0x2026);

// The positions where a character ends, the last one the text's length.
std::vector<qsizetype> characterEnds(const QString& text) {
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary()) ends.push_back(at);
    return ends;
}

// The text's first `kept` characters, half of them rounded up, then "…" and the rest from its end.
QString keepEnds(const QString& text, const std::vector<qsizetype>& ends, std::size_t kept) {
    const std::size_t head = (kept + 1) / 2;
    const std::size_t tail = kept - head;
    const qsizetype headEnd = head == 0 ? 0 : ends[head - 1];
    const qsizetype tailStart = tail == 0 ? text.size() : ends[ends.size() - tail - 1];
    return text.first(headEnd) + kEllipsis + text.sliced(tailStart);
}

}  // namespace

bool fitsInLines(const QString& text, const QFont& font, qreal width, int lines) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (++count > lines) break;
    }
    layout.endLayout();
    return count <= lines;
}

QString middleCutToLines(const QString& text, const QFont& font, qreal width, int lines) {
    if (lines < 1 || width <= 0 || fitsInLines(text, font, width, lines)) return text;
    const std::vector<qsizetype> ends = characterEnds(text);
    // The most characters kept that still fit; one fewer than the text has, since the whole text does not fit.
    std::size_t fits = 0;
    std::size_t tooMany = ends.size();
    while (tooMany - fits > 1) {
        const std::size_t kept = fits + (tooMany - fits) / 2;
        if (fitsInLines(keepEnds(text, ends, kept), font, width, lines)) {
            fits = kept;
        } else {
            tooMany = kept;
        }
    }
    return keepEnds(text, ends, fits);
}

}  // namespace tolvane::app
