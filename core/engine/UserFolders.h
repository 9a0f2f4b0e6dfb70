#pragma once

#include <string>
#include <string_view>

namespace tolvane::engine {

// The user's home folder: $HOME, else the password database's entry. Never a temporary folder.
std::string homeFolder();

// `path` with a leading "~" (alone or before "/") replaced by the home folder.
std::string expandTilde(std::string_view path);

}  // namespace tolvane::engine
