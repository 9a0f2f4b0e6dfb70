// A store of the studio over a folder of its own with no bottle, no scan and no host to measure: the ground on
// which the page benchmarks put their synthetic games.
#pragma once

#include <QString>

#include <filesystem>
#include <memory>
#include <string_view>

#include "app/optimize/CrossOverRuntime.h"
#include "app/store/TolvaneStore.h"

namespace tolvane::bench {

struct BareStore {
    explicit BareStore(std::string_view folderName) : folder(std::filesystem::temp_directory_path() / folderName) {
        using namespace tolvane::app;
        StoreSources sources;
        sources.supportFolder = [this] { return folder / "Tolvane"; };
        sources.hostSnapshot = [] { return tolvane::model::HostSnapshot{}; };
        sources.scan = [] { return ScanResult{}; };
        sources.activeBottle = [] { return QString(); };
        sources.bottleConfig = [this] { return folder / "bottle/cxbottle.conf"; };
        sources.engineServices = [] { return EngineServices{}; };
        sources.optimizerRuntime = [] { return optimize::crossOverRuntime(); };
        sources.hudSettings = &hud;
        store = std::make_unique<TolvaneStore>(sources);
    }

    std::filesystem::path folder;
    tolvane::app::HUDSettings hud{[this] { return folder / "hud/cxbottle.conf"; }};
    std::unique_ptr<tolvane::app::TolvaneStore> store;
};

}  // namespace tolvane::bench
