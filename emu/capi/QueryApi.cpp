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
    std::shared_lock reading(cache.lock);
    return zentaris::capi::hand_out_document(cache.registry.catalog_json());
}

char* error_document(std::string_view message) {
    return zentaris::capi::hand_out_document("{\"error\":\"" + zentaris::formats::json_escape(message) + "\"}");
}

}  // namespace

extern "C" {

char* zentaris_catalog_json(void) { return zentaris::capi::guarded_document(cached_catalogue); }

char* zentaris_refresh_catalog_json(void) {
    return zentaris::capi::guarded_document([] {
        zentaris::registry::CoreRegistry::refresh_cache();
        return cached_catalogue();
    });
}

char* zentaris_resolve_bootloader_json(const char* path, uint32_t memory_gb, bool apple_silicon) {
    return zentaris::capi::guarded_document([&] {
        const auto text = tolvane::capi::readText(path);
        if (!text) return error_document("null path");
        auto& cache = zentaris::registry::CoreRegistry::cached();
        std::shared_lock reading(cache.lock);
        const auto plan =
            zentaris::planner::resolve_bootloader(cache.registry, std::string(*text), memory_gb, apple_silicon);
        return plan.ok() ? zentaris::capi::hand_out_document(plan.value().to_json()) : error_document(plan.error());
    });
}

char* zentaris_inspect_file_json(const char* path) {
    return zentaris::capi::guarded_document([&] {
        const auto text = tolvane::capi::readText(path);
        if (!text) return error_document("null path");
        const auto identified = zentaris::formats::identify_file(std::string(*text));
        return identified.ok() ? zentaris::capi::hand_out_document(identified.value->to_json())
                               : error_document(identified.error.message);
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
        if (!text) return zentaris::capi::hand_out_document("{\"error\":\"null root path\",\"count\":0,\"items\":[]}");
        return zentaris::capi::hand_out_document(zentaris::formats::scan_directory_json(*text, max_depth, max_items));
    });
}

char* zentaris_detect_archive_json(const char* path) {
    return zentaris::capi::guarded_document([&] {
        const auto text = tolvane::capi::readText(path);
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
        std::shared_lock reading(cache.lock);
        auto opened = zentaris::planner::open_rom_file(cache.registry, std::string(*text));
        if (!opened.ok()) {
            zentaris::capi::copy_message(err_buf, err_len, opened.error());
            return nullptr;
        }
        return new ZentarisSession{std::move(opened.value().second)};
    });
}
}
