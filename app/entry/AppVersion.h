/*
 * Holds the application's name as a compile-time constant.
 */
#pragma once

#include <string_view>

namespace tolvane::app {

inline constexpr std::string_view kApplicationName = "Tolvane Studio";

}  // namespace tolvane::app
