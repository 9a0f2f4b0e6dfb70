#pragma once

#include <string>
#include <vector>

#include "app/webgames/WebGameEntry.h"

namespace tolvane::app::webgames::testing {

// The entries' ids in list order, so a failed comparison reads as a list of names.
inline std::vector<std::string> ids(const std::vector<WebGameEntry>& entries) {
    std::vector<std::string> result;
    for (const WebGameEntry& entry : entries) result.push_back(entry.id);
    return result;
}

}  // namespace tolvane::app::webgames::testing
