/*
 * Assembles the list of cores from the fixed entries and what discovery finds on this host, and
 * shares one such list across the process. The folders come from the environment, the identifier
 * probes each core file given to it, and build runs both discovery steps over the fixed list. Code
 * that uses the shared registry goes through cached() and must hold its lock while reading, since
 * refresh_cache replaces the contents in place.
 */
#include "emu/registry/CoreRegistry.h"

#include <chrono>
#include <cstdlib>
#include <mutex>

#include "emu/formats/FormatText.h"
#include "emu/libretro/DecimalText.h"
#include "emu/libretro/SupportFolders.h"
#include "emu/registry/CatalogueSystems.h"
#include "emu/registry/CoreInfoFile.h"
#include "emu/registry/FixedCores.h"
#include "emu/registry/IsolatedProbe.h"
#include "emu/registry/StandaloneDiscovery.h"

namespace zentaris::registry {

namespace {

// Limit passed to each single probe, so many slow core files add up.
constexpr std::chrono::milliseconds kProbeTimeout{5000};

// A relative or empty XDG_CONFIG_HOME is ignored and ".config" in the home folder is used; without
// a home folder there is no result.
std::optional<std::filesystem::path> config_folder() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/') {
        return std::filesystem::path(config);
    }
    if (const auto home = libretro::user_home_folder()) return *home / ".config";
    return std::nullopt;
}

}  // namespace

DiscoveryFolders default_discovery_folders() {
    DiscoveryFolders folders;
    folders.core_folders.emplace_back("/usr/lib/x86_64-linux-gnu/libretro");
    // The order of these pushes carries meaning: a user's core folders come after the system one
    // and so take precedence over it.
    if (const auto config = config_folder()) folders.core_folders.push_back(*config / "retroarch" / "cores");
    const auto data = libretro::zentaris_data_folder();
    if (data) folders.core_folders.push_back(*data / "Cores");
    folders.info_folders.emplace_back("/usr/share/libretro/info");
    if (data) folders.engine_roots.push_back(*data / "Engines");
    if (const auto home = libretro::user_home_folder()) folders.engine_roots.push_back(*home / "Applications");
    // Last, so programs in the user's own folders are looked for first.
    folders.engine_roots.emplace_back("/usr/bin");
    return folders;
}

// The returned function owns its copy of the folder list and may outlive the caller's vector.
CoreIdentifier isolated_core_identifier(std::vector<std::filesystem::path> info_folders) {
    return [info_folders = std::move(info_folders)](
               const std::filesystem::path& file) -> std::optional<libretro::LibretroProbeInfo> {
        auto probed = probe_core_isolated(file, kProbeTimeout);
        // The probe decides first: a core that fails it is dropped even if an info file describes
        // it.
        if (!probed.ok()) return std::nullopt;
        for (const auto& folder : info_folders) {
            if (auto described = read_core_info(folder, file)) {
                // The loaded core's own answers replace these two fields, while name, version and
                // extensions stay as the info file gives them. The first folder with a usable
                // description ends the search.
                described->api_version = probed.value().api_version;
                described->need_fullpath = probed.value().need_fullpath;
                return described;
            }
        }
        return std::move(probed.value());
    };
}

// The fixed entries must exist before the two discovery steps, which work on that same list.
CoreRegistry CoreRegistry::build(const DiscoveryFolders& folders, const CoreIdentifier& identify) {
    auto cores = fixed_cores();
    attach_libretro_cores(cores, folders.core_folders, identify);
    find_standalone_engines(cores, folders.engine_roots);
    return CoreRegistry(std::move(cores), folders.core_folders);
}

// Replaces only the core folders; info folders and engine roots keep their defaults.
CoreRegistry CoreRegistry::with_search_dirs(std::vector<std::filesystem::path> search_dirs) {
    auto folders = default_discovery_folders();
    folders.core_folders = std::move(search_dirs);
    return build(folders, isolated_core_identifier(folders.info_folders));
}

CoreRegistry CoreRegistry::discover_default() {
    const auto folders = default_discovery_folders();
    return build(folders, isolated_core_identifier(folders.info_folders));
}

RegistryCache& CoreRegistry::cached() {
    // A function-local static: callers arriving during the first discovery wait for it.
    static RegistryCache cache{{}, discover_default()};
    return cache;
}

// Discovery may take seconds of probing, so it runs before the lock is taken and readers wait only
// for the move. References into the old registry's cores or search dirs must not be kept past a
// reader's lock, because the move replaces those vectors.
void CoreRegistry::refresh_cache() {
    CoreRegistry fresh = discover_default();
    RegistryCache& cache = cached();
    std::unique_lock guard(cache.lock);
    cache.registry = std::move(fresh);
}

// The qualifier is needed: inside the class the member's name hides the free function.
std::string CoreRegistry::catalog_json() const { return registry::catalog_json(cores_); }

std::string catalog_json(const std::vector<CoreDescriptor>& cores) {
    std::string out = "{\"engine\":\"Zentaris Core\",\"version\":\"1.0.0\",\"total_systems\":";
    // Both totals are taken from the lists written below, so they match the number of entries.
    out += libretro::decimal(catalogue_systems().size());
    out += ",\"total_registered_cores\":";
    out += libretro::decimal(cores.size());
    out += ",\"systems\":[";
    // The range loop has no index, so this flag keeps a comma from preceding the first system.
    bool first = true;
    for (const auto system : catalogue_systems()) {
        if (!first) out += ',';
        first = false;
        out += "{\"id\":\"";
        out += formats::json_escape(formats::slug(system));
        out += "\",\"name\":\"";
        out += formats::json_escape(formats::display_name(system));
        out += "\",\"family\":\"";
        out += formats::json_escape(formats::family(system));
        out += "\",\"recommended_core\":\"";
        out += formats::json_escape(formats::recommended_core(system));
        out += "\"}";
    }
    out += "],\"cores\":[";
    for (std::size_t i = 0; i < cores.size(); ++i) {
        if (i > 0) out += ',';
        out += cores[i].to_json();
    }
    out += "]}";
    return out;
}

}  // namespace zentaris::registry
