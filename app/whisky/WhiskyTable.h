#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::app::whisky {

// The rows of the bar-separated tables the Whisky tool prints ("| Name | Windows Version | Path |"), each a list
// of cells trimmed of tabs and Unicode space separators. Lines that do not begin with "|" and separator lines
// (any line holding "---") are passed over; the text before the first bar and after the last bar is dropped, so
// a row without its closing bar loses its last cell.
std::vector<std::vector<std::string>> tableRows(std::string_view text);

}  // namespace tolvane::app::whisky
