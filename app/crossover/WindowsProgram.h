#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/crossover/LaunchServices.h"

// Starting a Windows program directly, without Steam. The program is handed to Wine as `wine <exe> <args>`,
// so the process we start becomes the program itself and its id is the game's; `wine start` would hand the
// program to another process and leave us watching a launcher that has already ended.
namespace tolvane::app::CrossOverEngine {

// In the chosen CrossOver bottle: the hosted launcher with the launch environment.
platform::SpawnResult startInBottle(const std::string& executable, const std::vector<std::string>& arguments,
                                    int outputDescriptor = -1,
                                    const LaunchServices& services = LaunchServices::system());

// With plain Wine ("wine" on our PATH) in a prefix: the passed variables, HOME and WINEPREFIX.
platform::SpawnResult startWithPlainWine(const std::filesystem::path& prefix, const std::string& executable,
                                         const std::vector<std::string>& arguments, int outputDescriptor = -1,
                                         const LaunchServices& services = LaunchServices::system());

}  // namespace tolvane::app::CrossOverEngine
