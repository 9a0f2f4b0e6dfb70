#pragma once

#include <string_view>

namespace tolvane::capi {

// The version the core library reports to its callers.
inline constexpr std::string_view kCoreVersion = "8.0.0";

}  // namespace tolvane::capi
