#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvane::kit {

// The file of the icon a desktop entry's Icon value names, as the desktop finds it for a picture of `size`
// pixels: an absolute path stands for itself when the file exists. A name is looked up in the "hicolor" theme,
// where applications install their icons: the theme's index (read from the first base folder that has one) lists
// its folders, and of the files "<name>.png", "<name>.svg" and "<name>.xpm" in them, across the base folders,
// the one whose folder's size is nearest `size` wins. Failing that, the file of that name directly in a base
// folder. A name given with one of those extensions is looked up without it.
std::optional<std::filesystem::path> findIconFile(std::string_view icon,
                                                  const std::vector<std::filesystem::path>& baseFolders, int size);

}  // namespace tolvane::kit
