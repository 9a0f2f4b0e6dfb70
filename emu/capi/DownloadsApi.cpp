#include <mutex>
#include <shared_mutex>

#include "emu/capi/Boundary.h"
#include "emu/capi/zentaris.h"
#include "emu/downloads/DownloadCatalog.h"
#include "emu/registry/CoreRegistry.h"

namespace {

char* cached_download_catalogue() {
    // The install folders follow the environment at call time; only the registry needs the lock.
    const auto folders = zentaris::downloads::default_install_folders();
    auto& cache = zentaris::registry::CoreRegistry::cached();
    std::shared_lock reading(cache.lock);
    return zentaris::capi::hand_out_document(zentaris::downloads::download_catalog_json(cache.registry, folders));
}

}  // namespace

extern "C" {

char* zentaris_download_catalog_json(void) { return zentaris::capi::guarded_document(cached_download_catalogue); }
}
