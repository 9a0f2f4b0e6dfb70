#pragma once

#include <QString>

#include <string>
#include <vector>

namespace tolvane::app::consoles {

// The header's filter as every tab searches with it: blanks and line breaks trimmed, lower-cased. Empty keeps
// everything.
QString filterQuery(const QString& filterText);

// Whether the lower-cased `field` holds `query` (already a filter query).
bool fieldHolds(const std::string& field, const QString& query);

// The texts joined with `separator`, as one field.
std::string joined(const std::vector<std::string>& texts, const std::string& separator);

}  // namespace tolvane::app::consoles
