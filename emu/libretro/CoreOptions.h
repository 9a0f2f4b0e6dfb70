#pragma once

#include <map>
#include <string>

namespace zentaris::libretro {

// The option values every core is given when it asks by key: they pick renderers, resolutions and speed
// settings that suit this host for the cores named by their prefixes. Keys and values are byte-exact.
std::map<std::string, std::string, std::less<>> default_core_options();

}  // namespace zentaris::libretro
