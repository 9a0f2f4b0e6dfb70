#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

#include "app/modelbase/Tint.h"

// The diagnostics page's rules: the self-test badge, the colour of a self-test line, and the console's lines,
// count and empty texts.
namespace tolvane::app::diagnostics {

struct SelfTestBadge {
    QString label;
    QString symbol;
    Tint tint;
};

// A run under way wins over any earlier verdict; no verdict reads "Not Run".
SelfTestBadge selfTestBadge(bool running, std::optional<bool> passed);

// Red for a line naming a failure or an error, green for a pass or "OK:", else the primary colour.
Tint selfTestLineTint(const QString& line);

// Which log the console shows.
enum class LogTab { session, launch };

// The non-empty lines of `log` (every line break counts, CR LF as one) that hold `query` trimmed, compared
// without regard to case; all of them when the trimmed query is empty.
QStringList filterLogLines(const QString& log, const QString& query);

// "1 line", "0 lines", "57 lines".
QString lineCountText(std::size_t count);

// The empty console's text: the no-match text quoting the query as typed while a trimmed query is there, else
// the tab's own.
QString emptyLogMessage(const QString& query, LogTab tab);

}  // namespace tolvane::app::diagnostics
