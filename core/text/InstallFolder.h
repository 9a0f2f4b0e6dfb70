#pragma once

#include <string_view>

namespace tolvane::text {

// The folder the program is installed under (the build's install prefix): where a Mac keeps its applications.
std::string_view installFolder();

}  // namespace tolvane::text
