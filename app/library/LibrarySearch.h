#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace tolvane::app::librarysearch {

// The search text as the lists test it: without white space and line breaks at either end, lower-cased.
// Empty means no search at all.
QString normalisedQuery(const QString& query);

// One record's searched fields folded once, when its list changes, so a keystroke only scans: each field
// lower-cased and ended by a character no typed query holds, so a match never runs across two fields.
QString foldFields(std::initializer_list<QStringView> fields);

// Whether one of the folded fields contains the normalised query; an empty query matches everything.
bool matches(const QString& folded, const QString& normalisedQuery);

}  // namespace tolvane::app::librarysearch
