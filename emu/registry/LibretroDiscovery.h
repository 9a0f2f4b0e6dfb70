#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emu/libretro/CoreProbe.h"
#include "emu/registry/CoreDescriptor.h"

namespace zentaris::registry {

// Reports the identity of a core file, or nothing when the file is not a usable core.
using CoreIdentifier = std::function<std::optional<libretro::LibretroProbeInfo>(const std::filesystem::path&)>;

// The lower-cased file stem of a core file ("core" when it has none or it is not UTF-8).
std::string lowercased_core_stem(const std::filesystem::path& file);

// The registry key of a core file: the lower-cased stem without its trailing "_libretro" pieces, with the
// alias table applied ("duckstation" -> "swanstation").
std::string core_key_from_stem(std::string_view lowercased_stem);

// The systems a discovered core runs, from its extensions (each system once, in the order first met).
std::vector<ConsoleSystem> systems_from_extensions(const std::vector<std::string>& extensions);

// Attaches every core file ("*.so", exactly) found directly in `folders`, in the order given, to the
// matching libretro entry of `cores`, or appends a new entry for a core that matches none. Files the
// identifier rejects and folders that cannot be listed are skipped.
void attach_libretro_cores(std::vector<CoreDescriptor>& cores, const std::vector<std::filesystem::path>& folders,
                           const CoreIdentifier& identify);

}  // namespace zentaris::registry
