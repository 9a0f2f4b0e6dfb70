#pragma once

#include <string>
#include <vector>

#include "emu/downloads/DownloadEntry.h"
#include "emu/registry/CoreRegistry.h"

namespace zentaris::downloads {

// The folders downloaded cores and engines belong in, as text. Empty when no folder can be named.
struct InstallFolders {
    std::string cores;
    std::string engines;
};

// The "Cores" and "Engines" folders of the emulation library's data folder, derived from the environment at
// call time. Both are empty when this user has no data folder, or its name is not UTF-8 text (a lossy name
// would point the installer at a folder the registry never searches).
InstallFolders default_install_folders();

// One entry per built-in core, per fixed libretro core and per fixed standalone engine of `registry`, in
// registry order; discovered cores and fixed entries nothing can be downloaded for get none. Installed sizes
// are measured anew on every call.
std::vector<DownloadEntry> build_download_catalog(const registry::CoreRegistry& registry,
                                                  const InstallFolders& folders);

// The catalogue document: total_systems (33), ready_systems (systems served by an available core of any
// tier, catalogued or not), total_entries, installed_entries and the entries, on one line.
std::string download_catalog_json(const registry::CoreRegistry& registry, const InstallFolders& folders);

}  // namespace zentaris::downloads
