/*
 * Words the one-line report of a settings write by collecting its parts in a list and joining
 * them.
 */
#include "core/patchers/WriteSummary.h"

#include "core/text/DecimalNumber.h"

namespace tolvane::patchers {

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

// Three changes, label "XML", no notes and backup "/x/a.bak" give "Wrote 3 XML settings · backup
// a.bak"; an empty label leaves no doubled space.
std::string writeSummary(std::size_t changedCount, std::string_view label, const std::vector<std::string>& notes,
                         const Path& backup) {
    std::string count = "Wrote " + text::formatInteger(changedCount) + " ";
    if (!label.empty()) count += std::string(label) + " ";
    std::vector<std::string> parts = {count + "settings"};
    parts.insert(parts.end(), notes.begin(), notes.end());
    parts.push_back("backup " + backup.filename().string());
    return joined(parts, " \xC2\xB7 ");
}

}  // namespace tolvane::patchers
