/*
 * Holds the wording and colour rules of the diagnostics page as functions without state: each
 * answer depends on its arguments alone. The console texts belong together, since filtering and
 * the empty message both trim the query before deciding whether there is one.
 */
#include "app/diagnostics/DiagnosticsTexts.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/text/LineBreaks.h"

namespace tolvane::app::diagnostics {

SelfTestBadge selfTestBadge(bool running, std::optional<bool> passed) {
    if (running) return {QStringLiteral("Running…"), QStringLiteral("hourglass"), Tint::orange};
    // The missing verdict has to be handled before the next line dereferences `passed`.
    if (!passed) return {QStringLiteral("Not Run"), QStringLiteral("circle.dashed"), Tint::secondary};
    if (*passed) return {QStringLiteral("Passed"), QStringLiteral("checkmark.circle.fill"), Tint::green};
    return {QStringLiteral("Failed"), QStringLiteral("xmark.octagon.fill"), Tint::red};
}

Tint selfTestLineTint(const QString& line) {
    const QString upper = line.toUpper();
    // Red is tested first, so a line such as "2 passed, 1 failed" comes out red. Upper-casing the
    // line makes the match ignore case.
    if (upper.contains(QLatin1String("FAIL")) || upper.contains(QLatin1String("ERROR"))) return Tint::red;
    if (upper.contains(QLatin1String("PASS")) || upper.contains(QLatin1String("OK:"))) return Tint::green;
    return Tint::primary;
}

QStringList filterLogLines(const QString& log, const QString& query) {
    // Kept in a named variable because the view passed on points into these bytes; they must last
    // until the loop has made its own strings.
    const QByteArray bytes = log.toUtf8();
    const std::vector<std::string_view> lines =
        text::nonEmptyLines(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    const QString needle = query.trimmed();
    QStringList kept;
    kept.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string_view line : lines) {
        QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        if (needle.isEmpty() || text.contains(needle, Qt::CaseInsensitive)) kept.push_back(std::move(text));
    }
    return kept;
}

QString lineCountText(std::size_t count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" line") : QStringLiteral(" lines"));
}

QString emptyLogMessage(const QString& query, LogTab tab) {
    // A query of blanks alone falls through to the tab's text, matching `filterLogLines`, which
    // then filters nothing out.
    if (!query.trimmed().isEmpty()) return QStringLiteral("No log lines match “") + query + QStringLiteral("”.");
    if (tab == LogTab::launch) {
        return QStringLiteral("No last-launch.log file found yet. Launch a game through CrossOver to capture output.");
    }
    return QStringLiteral("No session log messages yet.");
}

}  // namespace tolvane::app::diagnostics
