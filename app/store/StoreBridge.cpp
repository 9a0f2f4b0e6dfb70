// The store's side of the companion bridge: the status snapshot, the launch and stop a paired phone asks for, and
// the phone's benchmark. Every handler holds the store weakly: a request arriving while it goes answers as if no
// store were there.
#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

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
        return benchmarkFromPhone(*runtime, record).to_json_string();
    });
}

json::JsonValue TolvaneStore::benchmarkFromPhone(optimize::OptimizerRuntime& runtime,
                                                 const std::function<void(model::BenchmarkReport)>& record) {
    const std::vector<SteamGame> games = runtime.games();
    const auto running =
        std::ranges::find_if(games, [&runtime](const SteamGame& game) { return runtime.isGameRunning(game); });
    json::JsonValue answer = json::JsonValue::object();
    if (running != games.end()) {
        answer.add("error", (running->name + QStringLiteral(" is running; close it before measuring.")).toStdString());
        return answer;
    }
    auto [report, profile] = runtime.benchmark();
    Defaults::write(prefs::kLastProfile, profile.toJson());
    json::JsonValue derived = json::JsonValue::object();
    derived.add("resolution", profile.resolution);
    derived.add("upscaleMode", profile.upscaleMode);
    derived.add("qualityTier", profile.qualityTier);
    derived.add("refreshRateHz", profile.refreshRateHz);
    answer.add("gpuGFLOPs", report.gpuGFLOPs.value_or(0.0));
    answer.add("cpuFloatGFLOPs", report.cpuFloatGFLOPs);
    answer.add("memoryGBps", report.memoryGBps);
    answer.add("profile", std::move(derived));
    record(std::move(report));
    return answer;
}

}  // namespace tolvane::app
