#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emu/formats/ConsoleSystem.h"

namespace zentaris::registry {

using formats::ConsoleSystem;

// The kind of a core, in registry order.
enum class CoreTier { BuiltIn, Libretro, Standalone };

// The label the catalogue writes for a tier. On this platform a libretro core is a shared object.
std::string_view tier_label(CoreTier tier);

// One core that can run console games.
struct CoreDescriptor {
    std::string id;
    std::string name;
    std::string version;
    CoreTier tier = CoreTier::BuiltIn;
    std::vector<ConsoleSystem> systems;
    std::vector<std::string> extensions;
    // Always true for built-in cores; for the other tiers true exactly when `path` is present.
    bool available_now = false;
    std::optional<std::filesystem::path> path;
    std::string source_repo;

    bool runs(ConsoleSystem system) const;
    // One JSON object on one line, members in the order of the fields.
    std::string to_json() const;
};

// A libretro entry that waits for its core file: id "libretro:<key>", version "dynamic".
CoreDescriptor libretro_desc(std::string_view key, std::string_view name, std::vector<ConsoleSystem> systems,
                             std::vector<std::string> extensions, std::string_view source);

// A standalone engine entry that waits for its program: id "standalone:<key>", version "native".
CoreDescriptor standalone_desc(std::string_view key, std::string_view name, std::vector<ConsoleSystem> systems,
                               std::vector<std::string> extensions, std::string_view source);

}  // namespace zentaris::registry
