// The store's side of the companion bridge: the status snapshot, the launch and stop a paired phone asks for, and
// the hand-over of the phone's benchmark to the optimizer's. Every handler holds the store weakly: a request
// arriving while it goes answers as if no store were there.
#include <QCoreApplication>
#include <QPointer>

#include "app/optimize/CompanionBenchmark.h"
#include "app/settings/Defaults.h"
#include "app/store/TolvaneStore.h"

namespace tolvane::app {

namespace {

// The profile the optimizer kept last, read anew at every snapshot; none when absent or undecodable.
std::optional<model::GameProfile> savedProfile() {
    const std::optional<json::JsonValue> stored = Defaults::read(prefs::kLastProfile);
    if (!stored) return std::nullopt;
    try {
        return model::GameProfile::fromJson(*stored);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

void TolvaneStore::syncBridgeBinding() {
    MobileBridge* bridge = sources_.bridge;
    if (!bridge) return;
    if (!appModel_.shareLibrary()) {
        bridge->stop();
        return;
    }
    const QPointer<TolvaneStore> store(this);
    const auto snapshot = [store] {
        SnapshotContext context;
        const std::optional<model::GameProfile> saved = savedProfile();
        if (!store) return SnapshotContext{{}, saved, std::nullopt, std::nullopt};
        context.games = store->library_.sharedGames();
        context.profile = store->optimizer_.profile() ? store->optimizer_.profile() : saved;
        context.runningGame = store->appModel_.running();
        if (const SteamGame* selected = store->library_.selectedGame()) context.selectedAppID = selected->appID;
        return context;
    };
    const auto launch = [store](std::optional<std::uint32_t> requested,
                                std::function<void(MobileBridge::ActionResult)> done) {
        if (!store) return done(std::string("Tolvane is not ready."));
        store->launcher_.launchFromCompanion(requested,
                                             [done = std::move(done)](std::optional<optimize::LaunchError> error) {
                                                 done(error ? std::optional(std::move(error->text)) : std::nullopt);
                                             });
    };
    const auto stop = [store](std::function<void(MobileBridge::ActionResult)> done) {
        if (!store) return done(std::nullopt);
        store->stopRunningGame([done = std::move(done)](const launch::StopResult& result) {
            done(result ? std::optional(result->description) : std::nullopt);
        });
    };
    bridge->start(sources_.bridgePort, snapshot, launch, stop);
}

void TolvaneStore::installPhoneBenchmark() {
    if (!sources_.bridge) return;
    const std::shared_ptr<optimize::OptimizerRuntime> runtime = optimizer_.runtime();
    const QPointer<TolvaneStore> store(this);
    sources_.bridge->setBenchmarkAction([runtime, store]() -> std::optional<std::string> {
        const auto record = [store](model::BenchmarkReport report) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [store, report = std::move(report)] {
                if (store) store->recordBenchmark(report);
            });
        };
        return optimize::companionBenchmark(*runtime, record).to_json_string();
    });
}

}  // namespace tolvane::app
