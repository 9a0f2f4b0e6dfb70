#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>

namespace tolvane::app {

// A moment as the locale writes an abbreviated date followed by its short time: "Dec 16, 2026, 10:55 PM" in
// English, "16. Dez. 2026, 22:55" in German.
QString abbreviatedDateShortTime(const QDateTime& moment, const QLocale& locale = QLocale());

// A count with the locale's digit grouping: "12,345" in English, "12.345" in German.
QString groupedCount(std::uint64_t count, const QLocale& locale = QLocale());

}  // namespace tolvane::app
