/*
 * Text matching for the page's filter: the query is trimmed and lower-cased beforehand, a field is
 * lower-cased when compared, and an empty query is found in any field.
 */
#include "app/consoles/ConsoleQuery.h"

namespace tolvane::app::consoles {

QString filterQuery(const QString& filterText) { return filterText.trimmed().toLower(); }

bool fieldHolds(const std::string& field, const QString& query) {
    return QString::fromStdString(field).toLower().contains(query);
}

std::string joined(const std::vector<std::string>& texts, const std::string& separator) {
    std::string result;
    for (std::size_t at = 0; at < texts.size(); ++at) {
        if (at > 0) result += separator;
        result += texts[at];
    }
    return result;
}

}  // namespace tolvane::app::consoles
