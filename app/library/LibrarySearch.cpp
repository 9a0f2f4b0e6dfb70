#include "app/library/LibrarySearch.h"

namespace tolvane::app::librarysearch {

namespace {

// The end of each folded field. A query holding it could match across fields, so such a query matches nothing
// (no field holds the character either).
constexpr QChar kFieldEnd = QChar(0);

}  // namespace

QString normalisedQuery(const QString& query) { return query.trimmed().toLower(); }

QString foldFields(std::initializer_list<QStringView> fields) {
    qsizetype length = 0;
    for (const QStringView field : fields) length += field.size() + 1;
    QString folded;
    folded.reserve(length);
    for (const QStringView field : fields) {
        folded += field.toString().toLower();
        folded += kFieldEnd;
    }
    folded.squeeze();
    return folded;
}

bool matches(const QString& folded, const QString& normalisedQuery) {
    if (normalisedQuery.isEmpty()) return true;
    if (normalisedQuery.contains(kFieldEnd)) return false;
    return folded.contains(normalisedQuery);
}

}  // namespace tolvane::app::librarysearch
