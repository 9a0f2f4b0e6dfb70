#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "emu/registry/CoreDescriptor.h"

namespace zentaris::registry {

inline constexpr std::size_t kFixedCoreCount = 39;

// The 4 built-in cores, the 20 libretro entries and the 15 standalone engines, in registry order.
std::vector<CoreDescriptor> fixed_cores();

// The program names looked for, in the order tried, for a standalone engine key ("cemu"); empty for an
// unknown key. Names ending in ".app" are the engine's application name; on this platform that name is looked
// for as an executable file without the suffix and as an AppImage.
std::span<const std::string_view> standalone_program_names(std::string_view key);

}  // namespace zentaris::registry
