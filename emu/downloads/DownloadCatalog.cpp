/*
 * Turns the cores of a registry into download entries and writes them, with a few totals, as one
 * JSON document. download_catalog_json calls build_download_catalog, which picks a builder by the
 * core's tier; each builder starts from common_fields and adds where the file comes from, where it
 * goes and what is already on disk. No state is kept here between calls: the result follows from
 * the registry and folders passed in, the source tables and the file sizes found.
 * default_install_folders supplies folders a caller can pass in.
 */
#include "emu/downloads/DownloadCatalog.h"

#include <algorithm>

#include "core/text/Utf8.h"
#include "emu/downloads/DownloadSources.h"
#include "emu/downloads/InstalledSize.h"
#include "emu/downloads/LibretroDownloads.h"
#include "emu/downloads/StandaloneDownloads.h"
#include "emu/libretro/DecimalText.h"
#include "emu/libretro/SupportFolders.h"
#include "emu/registry/CatalogueSystems.h"

namespace zentaris::downloads {

namespace {

using registry::CoreDescriptor;
using registry::CoreTier;

constexpr std::string_view kNoSystemFamily = "Classic & Arcade";

// Lossy on purpose, unlike folder_text: a file name on Linux may hold any bytes, but this text
// ends up in JSON. Use it for display, since the result need not open the same file.
std::optional<std::string> path_text(const CoreDescriptor& core) {
    if (!core.path) return std::nullopt;
    return tolvane::text::toValidUtf8(core.path->native());
}

// Fills what all three builders share and leaves the rest at its defaults, so an optional field a
// builder does not set is written as null.
DownloadEntry common_fields(const CoreDescriptor& core) {
    DownloadEntry entry;
    entry.id = core.id;
    entry.name = core.name;
    // The first listed system decides the family, even for a core that runs several. The empty
    // check must come first, as systems[0] does not exist for a core without systems.
    entry.family = core.systems.empty() ? std::string(kNoSystemFamily) : std::string(formats::family(core.systems[0]));
    for (const auto system : core.systems) {
        entry.system_ids.emplace_back(formats::slug(system));
        entry.system_names.emplace_back(formats::display_name(system));
    }
    entry.tier = std::string(registry::tier_label(core.tier));
    return entry;
}

// Nothing is fetched for these, so the path and URLs stay absent and the size stays 0. The target
// folder is a note and the file name is the core's id; neither names a real file.
DownloadEntry built_in_entry(const CoreDescriptor& core) {
    DownloadEntry entry = common_fields(core);
    entry.download_kind = "builtin";
    entry.installed = true;
    entry.install_target_dir = "Embedded in Tolvane";
    entry.dest_filename = core.id;
    entry.release_page_url = std::string(kDownloadSources.maker_page);
    entry.notes = core.source_repo;
    return entry;
}

// The download URL is joined without separators, so the server and platform folder constants must
// bring their own slashes, while the code host below gets one added.
DownloadEntry libretro_entry(const CoreDescriptor& core, std::string_view core_file, const InstallFolders& folders) {
    const auto& sources = kDownloadSources;
    DownloadEntry entry = common_fields(core);
    entry.download_kind = "libretro_zip";
    entry.installed = core.available_now;
    entry.installed_path = path_text(core);
    entry.installed_size_bytes = installed_size(core.path);
    entry.install_target_dir = folders.cores;
    entry.dest_filename = std::string(core_file);
    // The build server publishes no Linux ARM64 cores alongside these.
    entry.download_url_x86_64 = std::string(sources.libretro_build_server) +
                                std::string(sources.libretro_platform_folder) + std::string(core_file) + ".zip";
    entry.release_page_url = std::string(sources.code_host) + "/" + core.source_repo;
    entry.github_repo = core.source_repo;
    entry.notes = "In-process Libretro .so core (" + core.version + ") · supports ";
    // The separator goes before each extension but the first: "nes" and "fds" give "supports nes,
    // fds".
    for (std::size_t i = 0; i < core.extensions.size(); ++i) entry.notes += (i > 0 ? ", " : "") + core.extensions[i];
    return entry;
}

DownloadEntry standalone_entry(const CoreDescriptor& core, const StandaloneDownload& row,
                               const InstallFolders& folders) {
    const auto& sources = kDownloadSources;
    DownloadEntry entry = common_fields(core);
    entry.download_kind = std::string(row.download_kind);
    entry.installed = core.available_now;
    entry.installed_path = path_text(core);
    entry.installed_size_bytes = installed_size(core.path);
    entry.install_target_dir = folders.engines;
    entry.dest_filename = std::string(row.dest_filename);
    // Without a repository the page is the engine server's and github_repo stays absent.
    if (row.repository.empty()) {
        entry.release_page_url = std::string(sources.switch_engine_server);
    } else {
        entry.github_repo = std::string(row.repository);
        entry.release_page_url = std::string(sources.code_host) + "/" + std::string(row.repository);
        // A source build links to the repository itself, the other kinds to its releases page.
        if (row.download_kind != "source_build") entry.release_page_url += "/releases";
    }
    // An empty pattern in the table becomes an absent field, so the JSON says null and not "".
    if (!row.asset_regex.empty()) entry.asset_regex = std::string(row.asset_regex);
    entry.notes = std::string(row.notes);
    if (row.download_kind == "github_release") entry.sha256_source = "release_asset_digest";
    return entry;
}

// Walks systems, not cores, so a system served by three available cores counts once.
std::size_t ready_systems(const registry::CoreRegistry& registry) {
    const auto& systems = registry::catalogue_systems();
    return static_cast<std::size_t>(std::count_if(systems.begin(), systems.end(), [&](formats::ConsoleSystem system) {
        const auto& cores = registry.cores();
        return std::any_of(cores.begin(), cores.end(),
                           [&](const CoreDescriptor& core) { return core.available_now && core.runs(system); });
    }));
}

// Gives an empty string both for a missing data folder and for a name that is not UTF-8, so
// callers have one case to test.
std::string folder_text(const std::optional<std::filesystem::path>& data, std::string_view leaf) {
    if (!data) return {};
    const std::string folder = (*data / leaf).native();
    return tolvane::text::isValidUtf8(folder) ? folder : std::string();
}

}  // namespace

InstallFolders default_install_folders() {
    const auto data = libretro::zentaris_data_folder();
    return {folder_text(data, "Cores"), folder_text(data, "Engines")};
}

std::vector<DownloadEntry> build_download_catalog(const registry::CoreRegistry& registry,
                                                  const InstallFolders& folders) {
    std::vector<DownloadEntry> entries;
    for (const auto& core : registry.cores()) {
        switch (core.tier) {
        case CoreTier::BuiltIn: entries.push_back(built_in_entry(core)); break;
        case CoreTier::Libretro:
            // A core the table does not know is skipped, so the catalogue can be shorter than the
            // registry.
            if (const auto file = libretro_core_file(core.id)) entries.push_back(libretro_entry(core, *file, folders));
            break;
        case CoreTier::Standalone:
            if (const auto row = standalone_download(core.id)) {
                entries.push_back(standalone_entry(core, *row, folders));
            }
            break;
        }
    }
    return entries;
}

std::string download_catalog_json(const registry::CoreRegistry& registry, const InstallFolders& folders) {
    const auto entries = build_download_catalog(registry, folders);
    // Counts among the entries, whereas ready_systems looks at the whole registry, so the two can
    // disagree.
    const auto installed = std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.installed; });
    std::string out = "{\"total_systems\":" + libretro::decimal(registry::catalogue_systems().size()) +
                      ",\"ready_systems\":" + libretro::decimal(ready_systems(registry)) +
                      ",\"total_entries\":" + libretro::decimal(entries.size()) +
                      ",\"installed_entries\":" + libretro::decimal(installed) + ",\"entries\":[";
    // With no entries the loop adds nothing and the array closes as "[]".
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += ',';
        out += entries[i].to_json();
    }
    out += "]}";
    return out;
}

}  // namespace zentaris::downloads
