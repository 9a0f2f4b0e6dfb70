#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/zentaris/ZentarisLibrary.h"
#include "app/zentaris/ZentarisRecords.h"

namespace tolvane::app::emulation {

// The host's memory as the boot planner is told it: never under 4 GB.
std::uint32_t plannedMemory(int hostRamGB);

// The library's boot plan of the path, its answer handed back at once; none when the library answers nothing or
// its text does not decode. Blocks while the library reads the file; safe on any thread.
std::optional<ZentBootloaderPlan> askBootloaderPlan(const ZentarisLibrary& library, const std::string& path,
                                                    std::uint32_t memoryGB, bool appleSilicon);

// The library's identification and boot plan of the path, asked in one call; every part absent when the library
// answers nothing or its text does not decode. Blocks while the library reads the file; safe on any thread.
ZentInspectAndPlan askInspectAndPlan(const ZentarisLibrary& library, const std::string& path, std::uint32_t memoryGB,
                                     bool appleSilicon);

}  // namespace tolvane::app::emulation
