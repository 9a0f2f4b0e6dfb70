#pragma once

#include <string>
#include <vector>

namespace tolvane::app::importer {

// The add panel's file filters: every supported extension in any letter case, then all files.
std::vector<std::string> chooserNameFilters();

}  // namespace tolvane::app::importer
