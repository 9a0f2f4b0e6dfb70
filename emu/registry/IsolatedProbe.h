#pragma once

#include <chrono>
#include <filesystem>

#include "emu/core/Outcome.h"
#include "emu/libretro/CoreProbe.h"

namespace zentaris::registry {

// Probes a libretro core file in a short-lived child process, so a file whose loading crashes, aborts or
// hangs costs only the child: such a file is a failure here. A child still running after `timeout` is killed.
Outcome<libretro::LibretroProbeInfo> probe_core_isolated(const std::filesystem::path& core_file,
                                                         std::chrono::milliseconds timeout);

}  // namespace zentaris::registry
