#include <mutex>
#include <shared_mutex>

#include "core/capi/Boundary.h"
#include "emu/capi/Boundary.h"
#include "emu/capi/zentaris.h"
#include "emu/formats/FormatText.h"
#include "emu/planner/BootPlanner.h"
#include "emu/registry/CoreRegistry.h"

namespace {

constexpr char kInternalError[] = "{\"error\":\"internal error\"}";

char* cached_catalogue() {
    auto& cache = zentaris::registry::CoreRegistry::cached();
    std::shared_lock reading(cache.lock);
    return zentaris::capi::handOutDocument(cache.registry.catalog_json());
}

// The query functions never return null: a failure that escaped becomes an error document.
char* never_null(char* document) {
    return document != nullptr ? document : zentaris::capi::handOutDocument(kInternalError);
}

char* error_document(std::string_view message) {
    return zentaris::capi::handOutDocument("{\"error\":\"" + zentaris::formats::json_escape(message) + "\"}");
}

}  // namespace

extern "C" {

char* zentaris_catalog_json(void) {
    return never_null(tolvane::capi::guarded<char*>(nullptr, cached_catalogue));
}

char* zentaris_refresh_catalog_json(void) {
    return never_null(tolvane::capi::guarded<char*>(nullptr, [] {
        zentaris::registry::CoreRegistry::refresh_cache();
        return cached_catalogue();
    }));
}

char* zentaris_resolve_bootloader_json(const char* path, uint32_t memory_gb, bool apple_silicon) {
    return never_null(tolvane::capi::guarded<char*>(nullptr, [&] {
        const auto text = tolvane::capi::readText(path);
        if (!text) return error_document("null path");
        auto& cache = zentaris::registry::CoreRegistry::cached();
        std::shared_lock reading(cache.lock);
        const auto plan = zentaris::planner::resolve_bootloader(cache.registry, std::string(*text), memory_gb,
                                                                apple_silicon);
        return plan.ok() ? zentaris::capi::handOutDocument(plan.value().to_json()) : error_document(plan.error());
    }));
}
}
