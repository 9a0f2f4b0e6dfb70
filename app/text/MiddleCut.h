#pragma once

#include <QFont>
#include <QString>

namespace tolvane::app {

// Whether `text`, broken anywhere to `width` in `font`, takes at most `lines` lines.
bool fitsInLines(const QString& text, const QFont& font, qreal width, int lines);

// `text` as it shows in at most `lines` lines of `width` in `font`, broken anywhere: whole when it fits, else its
// start and its end with "…" between, as many characters kept as fit (a long path keeps its start and its last
// folder names). Characters are kept whole (grapheme clusters), the start getting the odd one.
QString middleCutToLines(const QString& text, const QFont& font, qreal width, int lines);

}  // namespace tolvane::app
