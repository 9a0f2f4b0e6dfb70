#pragma once

#include <string_view>

namespace tolvane::app {

inline constexpr std::string_view kApplicationName = "Tolvane Studio";
// The release's version, as the rail and the about item show it.
inline constexpr std::string_view kApplicationVersion = TOLVANE_VERSION;

}  // namespace tolvane::app
