#pragma once

#include <QString>

namespace tolvane::app {

// The application's activity log: lines without time stamps, each ended by a line feed, bounded to the last
// `kLimit` user-perceived characters (grapheme clusters, so a letter with its combining marks or an emoji
// sequence counts once and is never split). Whenever an append takes it over the limit it keeps the last
// `kLimit` characters and then drops everything up to and including their first line feed, so it always
// begins at a line start; a single line longer than the limit therefore empties it.
//
// The bound holds for every append, also the runtime's raw output, so a chatty launch cannot grow it
// without end. Appends cost the length of the new text (plus its unfinished last line), not of the whole log.
class ActivityLog {
public:
    static constexpr qsizetype kLimit = 120000;

    explicit ActivityLog(qsizetype limit = kLimit) : limit_(limit) {}

    // Appends `line` and a line feed.
    void note(const QString& line) { append(line + QLatin1Char('\n')); }
    // Appends raw text unchanged (it brings its own line breaks, if any).
    void append(const QString& text);

    const QString& text() const { return text_; }
    qsizetype graphemeCount() const { return count_; }

private:
    void trim();

    qsizetype limit_;
    QString text_;
    qsizetype count_ = 0;
    // Where the unfinished last line starts (just after the last line feed) and how many characters come
    // before it. A grapheme boundary always follows a line feed, so only the last line needs recounting.
    qsizetype lastLineStart_ = 0;
    qsizetype countBeforeLastLine_ = 0;
};

}  // namespace tolvane::app
