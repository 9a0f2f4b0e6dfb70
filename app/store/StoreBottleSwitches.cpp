// The store's wiring of the bottle switches and the toolkit import.
#include "app/store/TolvaneStore.h"

namespace tolvane::app {

BottleSwitches::Sources TolvaneStore::bottleSwitchesSources() {
    BottleSwitches::Sources sources;
    sources.bottleConfig = sources_.bottleConfig;
    sources.steamExecutable = sources_.steamExecutable;
    sources.hudSettings = hudSettings_;
    sources.bottles = &bottles_;
    sources.panelRefreshHz = [this] { return machine_.panelRefreshHz(); };
    // The store drains its writer before it goes; a result still queued then finds no store and is dropped.
    sources.submitWrite = [this](std::function<BottleStates()> write, std::function<void(BottleStates)> publish) {
        writer_->submit([this, write = std::move(write), publish = std::move(publish)] {
            QMetaObject::invokeMethod(
                this, [publish, states = write()]() mutable { publish(std::move(states)); }, Qt::QueuedConnection);
        });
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
                    connect(
                        this, &TolvaneStore::refreshFinished, this, [ended = std::move(ended)](bool) { ended(); },
                        Qt::SingleShotConnection);
                    refreshEverything(false);
                }};
}

}  // namespace tolvane::app
