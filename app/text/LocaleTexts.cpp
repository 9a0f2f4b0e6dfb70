/*
 * Formats dates and counts by the given locale's own patterns, after turning a moment into local
 * time.
 */
#include "app/text/LocaleTexts.h"

namespace tolvane::app {

namespace {

// The locale's long date without the weekday and with the month's short name.
QString abbreviatedDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The longest form goes first: removing the bare "dddd" earlier would leave its comma behind.
    // "dddd, MMMM d, yyyy" ends as "MMM d, yyyy".
    for (const QString& weekday : {QStringLiteral("dddd, "), QStringLiteral("dddd "), QStringLiteral("dddd")}) {
        format.remove(weekday);
    }
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

}  // namespace

QString abbreviatedDateShortTime(const QDateTime& moment, const QLocale& locale) {
    const QDateTime local = moment.toLocalTime();
    return locale.toString(local.date(), abbreviatedDateFormat(locale)) + QStringLiteral(", ") +
           locale.toString(local.time(), QLocale::ShortFormat);
}

QString groupedCount(std::uint64_t count, const QLocale& locale) {
    return locale.toString(static_cast<qulonglong>(count));
}

}  // namespace tolvane::app
