#pragma once

#include <filesystem>
#include <shared_mutex>
#include <string>
#include <vector>

#include "emu/registry/CoreDescriptor.h"
#include "emu/registry/LibretroDiscovery.h"

namespace zentaris::registry {

// Where a registry looks for what is installed.
struct DiscoveryFolders {
    // Folders whose "*.so" files are libretro cores; a core found in a later folder wins.
    std::vector<std::filesystem::path> core_folders;
    // Folders of libretro ".info" files, which name and describe cores.
    std::vector<std::filesystem::path> info_folders;
    // Folders searched, in order, for standalone engine programs.
    std::vector<std::filesystem::path> engine_roots;
};

// The folders of this user, derived from the environment at call time: Debian's system core folder, then the
// RetroArch and Zentaris "Cores" folders; Debian's core information; the Zentaris "Engines" folder,
// "~/Applications" and "/usr/bin".
DiscoveryFolders default_discovery_folders();

// Decides whether a core file is usable by loading it in a child process, and takes its name, version and
// extensions from its ".info" file when one of `info_folders` has it.
CoreIdentifier isolated_core_identifier(std::vector<std::filesystem::path> info_folders);

struct RegistryCache;

// Every core that can run console games, in registry order (which decides the core a system gets).
class CoreRegistry {
public:
    // The fixed entries with the cores found in `folders`.
    static CoreRegistry build(const DiscoveryFolders& folders, const CoreIdentifier& identify);
    // The fixed entries with the cores found in `search_dirs` and the default engine roots.
    static CoreRegistry with_search_dirs(std::vector<std::filesystem::path> search_dirs);
    static CoreRegistry discover_default();

    // The process-wide registry, discovered on first use.
    static RegistryCache& cached();
    // Rebuilds the default registry without holding the lock, then swaps it in.
    static void refresh_cache();

    const std::vector<CoreDescriptor>& cores() const { return cores_; }
    const std::vector<std::filesystem::path>& search_dirs() const { return search_dirs_; }

    // The catalogue document of this registry's cores.
    std::string catalog_json() const;

    CoreRegistry(std::vector<CoreDescriptor> cores, std::vector<std::filesystem::path> search_dirs)
        : cores_(std::move(cores)), search_dirs_(std::move(search_dirs)) {}

private:
    std::vector<CoreDescriptor> cores_;
    std::vector<std::filesystem::path> search_dirs_;
};

// The one registry of the process and the lock its readers hold for their whole query.
struct RegistryCache {
    std::shared_mutex lock;
    CoreRegistry registry;
};

// The catalogue document: engine, version, the 33 systems with their families and recommended cores, and
// every core in order.
std::string catalog_json(const std::vector<CoreDescriptor>& cores);

}  // namespace zentaris::registry
