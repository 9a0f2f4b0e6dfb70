#pragma once

#include <QString>

#include <string_view>

namespace tolvane::app {

// The colours the pages give their figures and badges, by the design system's names.
enum class Tint { primary, secondary, accent, green, teal, mint, blue, indigo, purple, orange, red };

// The name the views look the colour up by: "green", "secondary", ...
std::string_view tintName(Tint tint);
QString tintText(Tint tint);

}  // namespace tolvane::app
