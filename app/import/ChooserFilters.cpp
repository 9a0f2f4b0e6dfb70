/*
 * Builds the name filter strings of the add panel: one that joins the patterns of the supported
 * extensions, and one that lets all files through.
 */
#include "app/import/ChooserFilters.h"

#include "app/import/ImporterVocabulary.h"
#include "core/text/AsciiCase.h"

namespace tolvane::app::importer {

namespace {

// "*.[iI][sS][oO]": the desktop's choosers compare patterns with the letter case as written.
std::string anyCasePattern(const std::string& extension) {
    std::string pattern = "*.";
    for (const char c : extension) {
        const char lower = text::asciiLower(c);
        const char upper = text::asciiUpper(c);
        // A character without letter case, such as a digit, needs no brackets: "7z" gives
        // "*.7[zZ]".
        if (lower == upper) {
            pattern += c;
        } else {
            pattern += {'[', lower, upper, ']'};
        }
    }
    return pattern;
}

}  // namespace

std::vector<std::string> chooserNameFilters() {
    std::string supported = "Games, Archives, Disc Images & ROMs (";
    bool first = true;
    for (const std::string& extension : allSupportedExtensions()) {
        if (!first) supported += ' ';
        supported += anyCasePattern(extension);
        first = false;
    }
    supported += ')';
    return {supported, "All Files (*)"};
}

}  // namespace tolvane::app::importer
