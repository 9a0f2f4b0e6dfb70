/*
 * Answers the C interface's questions about the catalogue, files, folders, archives and cores as
 * JSON text, and opens a game file as a session. The queries run inside guarded_document(), so
 * failures come back as documents, while opening a session reports through null and a message
 * buffer. Functions that read the shared core registry hold its lock in shared mode for as long as
 * they use it. Null arguments are answered before any work starts.
 */
#include <chrono>
#include <mutex>
#include <shared_mutex>

#include "core/capi/Boundary.h"
#include "emu/capi/Boundary.h"
#include "emu/capi/ZentarisSession.h"
#include "emu/capi/zentaris.h"
#include "emu/formats/ArchiveDetection.h"
#include "emu/formats/FolderScanner.h"
#include "emu/formats/FormatText.h"
#include "emu/formats/PackageResolver.h"
#include "emu/libretro/DecimalText.h"
#include "emu/planner/BootPlanner.h"
#include "emu/planner/GameOpening.h"
#include "emu/registry/CoreRegistry.h"
#include "emu/registry/IsolatedProbe.h"

namespace {

constexpr std::chrono::seconds kProbeTimeout{10};

char* cached_catalogue() {
    auto& cache = zentaris::registry::CoreRegistry::cached();
    // The document is built and copied out before this lock is released at the end of the
    // function, so the registry is read under it throughout.
    std::shared_lock reading(cache.lock);
    return zentaris::capi::hand_out_document(cache.registry.catalog_json());
}

using zentaris::planner::LaunchRoute;
// The C header and LaunchRoute number the routes separately; these checks stop the build when a
// value in one list moves without the other.
static_assert(static_cast<int>(LaunchRoute::BuiltIn) == ZENTARIS_LAUNCH_ROUTE_BUILT_IN);
static_assert(static_cast<int>(LaunchRoute::Libretro) == ZENTARIS_LAUNCH_ROUTE_LIBRETRO);
static_assert(static_cast<int>(LaunchRoute::Standalone) == ZENTARIS_LAUNCH_ROUTE_STANDALONE);
static_assert(static_cast<int>(LaunchRoute::EngineInstallRequired) == ZENTARIS_LAUNCH_ROUTE_ENGINE_INSTALL_REQUIRED);
static_assert(static_cast<int>(LaunchRoute::BlockedEncrypted) == ZENTARIS_LAUNCH_ROUTE_BLOCKED_ENCRYPTED);

// The message is escaped because it may hold quotes or backslashes, for instance from a path, that
// would break the document.
std::string error_text(std::string_view message) {
    return "{\"error\":\"" + zentaris::formats::json_escape(message) + "\"}";
}

char* error_document(std::string_view message) { return zentaris::capi::hand_out_document(error_text(message)); }

std::string inspection_text(const std::string& path) {
    const auto identified = zentaris::formats::identify_file(path);
    return identified.ok() ? identified.value->to_json() : error_text(identified.error.message);
}

struct PlanAnswer {
    std::string document;
    std::string entry;  // the file a session of the game opens
};

// Plans under the shared lock and always gives an entry to open: the package's boot entry when
// planning names one, otherwise the path that was asked about. A failed plan therefore still
// carries a usable `entry` next to its error document.
PlanAnswer plan_answer(const std::string& path, uint32_t memory_gb, bool apple_silicon) {
    auto& cache = zentaris::registry::CoreRegistry::cached();
    std::shared_lock reading(cache.lock);
    const auto plan = zentaris::planner::resolve_bootloader(cache.registry, path, memory_gb, apple_silicon);
    if (!plan.ok()) return {error_text(plan.error()), path};
    // Refers into `plan`, which is still alive when the return value copies the text.
    const std::string& entry = plan.value().package.boot_entry_path;
    return {plan.value().to_json(), entry.empty() ? path : entry};
}

}  // namespace

extern "C" {

char* zentaris_catalog_json(void) { return zentaris::capi::guarded_document(cached_catalogue); }

char* zentaris_refresh_catalog_json(void) {
    return zentaris::capi::guarded_document([] {
        // The refresh runs before cached_catalogue() takes its shared lock, so this thread does
        // not hold that lock while the cache is being replaced.
        zentaris::registry::CoreRegistry::refresh_cache();
        return cached_catalogue();
    });
}

char* zentaris_resolve_bootloader_json(const char* path, uint32_t memory_gb, bool apple_silicon) {
    return zentaris::capi::guarded_document([&] {
        const auto text = tolvane::capi::readText(path);
        if (!text) return error_document("null path");
        return zentaris::capi::hand_out_document(plan_answer(std::string(*text), memory_gb, apple_silicon).document);
    });
}

char* zentaris_inspect_file_json(const char* path) {
    return zentaris::capi::guarded_document([&] {
        const auto text = tolvane::capi::readText(path);
        if (!text) return error_document("null path");
        return zentaris::capi::hand_out_document(inspection_text(std::string(*text)));
    });
}

char* zentaris_inspect_and_plan_json(const char* path, uint32_t memory_gb, bool apple_silicon) {
    return zentaris::capi::guarded_document([&] {
        const auto text = tolvane::capi::readText(path);
        // Keeps the three members a caller reads on success, with the same error object under both
        // "inspection" and "plan".
        if (!text) {
            const std::string missing = error_text("null path");
            return zentaris::capi::hand_out_document("{\"inspection\":" + missing + ",\"plan\":" + missing +
                                                     ",\"entry\":null}");
        }
        const std::string game(*text);
        // The plan and the inspection are made independently, so one can hold an error while the
        // other holds a result.
        const PlanAnswer plan = plan_answer(game, memory_gb, apple_silicon);
        std::string out = "{\"inspection\":" + inspection_text(game) + ",\"plan\":" + plan.document + ',';
        zentaris::formats::append_json_text_member(out, "entry", plan.entry);
        // Replaces the last character with the closing brace. This relies on
        // append_json_text_member() ending with a comma, so that `"entry":"a",` becomes
        // `"entry":"a"}`; a helper that left the comma out would lose its closing quote here.
        out.back() = '}';
        return zentaris::capi::hand_out_document(out);
    });
}

// The core is loaded in a child process: a broken core file must not end the application.
char* zentaris_probe_libretro_json(const char* dylib_path) {
    return zentaris::capi::guarded_document([&] {
        const auto text = tolvane::capi::readText(dylib_path);
        if (!text) return error_document("null dylib path");
        const auto probed = zentaris::registry::probe_core_isolated(std::string(*text), kProbeTimeout);
        if (!probed.ok()) return error_document(probed.error());
        const auto& info = probed.value();
        std::string out = "{\"api_version\":" + zentaris::libretro::decimal(info.api_version) + ",\"name\":\"" +
                          zentaris::formats::json_escape(info.name) + "\",\"version\":\"" +
                          zentaris::formats::json_escape(info.version) +
                          "\",\"need_fullpath\":" + (info.need_fullpath ? "true" : "false") + ",\"extensions\":[";
        // The comma goes before every element but the first, so no extensions give `[]` and two
        // give `["a","b"]`.
        for (std::size_t i = 0; i < info.extensions.size(); ++i) {
            if (i > 0) out += ',';
            out += '"' + zentaris::formats::json_escape(info.extensions[i]) + '"';
        }
        out += "]}";
        return zentaris::capi::hand_out_document(out);
    });
}

char* zentaris_scan_folder_json(const char* root, uint32_t max_depth, uint32_t max_items) {
    return zentaris::capi::guarded_document([&] {
        const auto text = tolvane::capi::readText(root);
        // Carries an empty list and a zero count beside the error, so a caller that reads the
        // items needs no special case.
        if (!text) return zentaris::capi::hand_out_document("{\"error\":\"null root path\",\"count\":0,\"items\":[]}");
        return zentaris::capi::hand_out_document(zentaris::formats::scan_directory_json(*text, max_depth, max_items));
    });
}

char* zentaris_detect_archive_json(const char* path) {
    return zentaris::capi::guarded_document([&] {
        const auto text = tolvane::capi::readText(path);
        // A null path is answered as an unknown format without an error member, unlike in the
        // other queries here.
        if (!text) return zentaris::capi::hand_out_document("{\"format\":\"unknown\",\"is_archive\":false}");
        return zentaris::capi::hand_out_document(zentaris::formats::archive_info_json(*text));
    });
}

ZentarisSession* zentaris_session_open_file(const char* path, char* err_buf, size_t err_len) {
    return tolvane::capi::guarded<ZentarisSession*>(nullptr, [&]() -> ZentarisSession* {
        const auto text = tolvane::capi::readText(path);
        if (!text) {
            zentaris::capi::copy_message(err_buf, err_len, "ROM path is null");
            return nullptr;
        }
        auto& cache = zentaris::registry::CoreRegistry::cached();
        // Held until the session object has been created, since opening chooses from the registry;
        // a slow open therefore delays anyone waiting for exclusive access.
        std::shared_lock reading(cache.lock);
        auto opened = zentaris::planner::open_rom_file(cache.registry, std::string(*text));
        if (!opened.ok()) {
            zentaris::capi::copy_message(err_buf, err_len, opened.error());
            return nullptr;
        }
        // The caller owns the new session; the first half of the opened pair is dropped.
        return new ZentarisSession{std::move(opened.value().second)};
    });
}
}
