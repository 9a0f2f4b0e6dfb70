#pragma once

#include <string>
#include <string_view>

namespace tolvane::engine {

// The user's home folder: $HOME, else the password database's entry. Never a temporary folder.
std::string homeFolder();

// `path` with a leading "~" (alone or before "/") replaced by the home folder.
std::string expandTilde(std::string_view path);

// `path` as a Linux desktop shows it: "~" for the home folder itself and "~/..." for a path inside it; any
// other path, a sibling whose name merely begins like the home folder's included, stands as it is.
std::string homeShortened(std::string_view path, std::string_view home);
std::string homeShortened(std::string_view path);

}  // namespace tolvane::engine
