// The store's wiring of the bottle switches and the toolkit import.
#include "app/store/TolvaneStore.h"

#include "app/crossover/SerialBottleWrites.h"

namespace tolvane::app {

BottleSwitches::Sources TolvaneStore::bottleSwitchesSources() {
    BottleSwitches::Sources sources;
    sources.bottleConfig = sources_.bottleConfig;
    sources.steamExecutable = sources_.steamExecutable;
    sources.hudSettings = hudSettings_;
    // A pointer to the store's own member, like the lambdas' captured this: whoever holds these
    // sources must not outlive the store.
    sources.bottles = &bottles_;
    sources.panelRefreshHz = [this] { return machine_.panelRefreshHz(); };
    sources.submitWrite = [this](std::function<BottleStates()> write, std::function<void(BottleStates)> publish) {
        submitBottleWrite(*writer_, *this, std::move(write), std::move(publish));
    };
    sources.note = [this](const QString& line) { appModel_.note(line); };
    return sources;
}

ToolkitImportRunner::Sources TolvaneStore::toolkitImportSources() {
    return {.install = sources_.installToolkit,
            .showBanner = [this](const QString& notice) { setBannerNotice(notice); },
            .note = [this](const QString& line) { appModel_.note(line); },
            .rescan =
                [this](std::function<void()> ended) {
                    // The connection is made before the refresh starts, so a refreshFinished
                    // emitted while refreshEverything still runs is not missed. Being single-shot,
                    // it calls ended once and then drops itself. The signal's bool is ignored, so
                    // ended runs for either value.
                    connect(
                        this, &TolvaneStore::refreshFinished, this, [ended = std::move(ended)](bool) { ended(); },
                        Qt::SingleShotConnection);
                    refreshEverything(false);
                }};
}

}  // namespace tolvane::app
