#include "app/engine/ActivityLog.h"

#include <QTextBoundaryFinder>

#include "app/text/UserCharacters.h"

namespace tolvane::app {

void ActivityLog::append(const QString& text) {
    if (text.isEmpty()) return;
    text_ += text;

    // Recount from the start of the old unfinished line: the new text may join its last character.
    const QStringView unfinished = QStringView(text_).mid(lastLineStart_);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, unfinished);
    qsizetype clusters = 0;
    qsizetype clustersThroughLastFeed = 0;
    qsizetype lastFeedEnd = -1;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        ++clusters;
        if (unfinished.at(end - 1) == QLatin1Char('\n')) {
            clustersThroughLastFeed = clusters;
            lastFeedEnd = end;
        }
    }
    count_ = countBeforeLastLine_ + clusters;
    if (lastFeedEnd != -1) {
        countBeforeLastLine_ += clustersThroughLastFeed;
        lastLineStart_ += lastFeedEnd;
    }
    if (count_ > limit_) trim();
}

// Walks whole lines from the start: a cluster boundary always follows a line feed, so each line segments on
// its own and the walk costs the lines it drops, not the whole log.
void ActivityLog::trim() {
    const qsizetype excess = count_ - limit_;
    qsizetype dropped = 0;
    qsizetype cut = 0;
    for (;;) {
        const qsizetype feed = text_.indexOf(QLatin1Char('\n'), cut);
        if (feed == -1) {
            // The cut falls into the unfinished last line and no line feed follows it: keep from the cut.
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, QStringView(text_).mid(cut));
            qsizetype offset = 0;
            for (; dropped < excess; ++dropped) offset = finder.toNextBoundary();
            cut += offset;
            break;
        }
        const qsizetype lineClusters = userCharacterCount(QStringView(text_).mid(cut, feed + 1 - cut));
        // A line that holds the cut goes with its feed; so does the line that starts exactly at the cut.
        const bool holdsTheCut = dropped + lineClusters > excess;
        dropped += lineClusters;
        cut = feed + 1;
        if (holdsTheCut) break;
    }
    text_.remove(0, cut);
    count_ -= dropped;
    if (cut >= lastLineStart_) {
        lastLineStart_ = 0;
        countBeforeLastLine_ = 0;
    } else {
        lastLineStart_ -= cut;
        countBeforeLastLine_ -= dropped;
    }
}

}  // namespace tolvane::app
