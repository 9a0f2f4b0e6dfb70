/*
 * Looks for a Wine runtime on disk and turns the result into a capability report and a list of
 * preparation steps. Both go through installation(), which returns the fixed installation given at
 * construction or runs detect over the candidate folders again, so a runtime added later is
 * noticed without a restart. The mutex is taken in the public operations and not in
 * installation(), which they call while holding it; it is not recursive, so locking there as well
 * would deadlock.
 */
#include "core/engine/WineEngine.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "core/engine/UserFolders.h"
#include "core/model/EngineError.h"
#include "core/text/PlatformWording.h"

namespace tolvane::engine {
namespace {

constexpr const char* kRuntimePrograms[] = {"bin/wine64", "bin/wine", "bin/wineserver"};

// The error_code overload keeps the lookup from throwing: a path that cannot be examined counts as
// absent.
bool existsAt(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The regular-file test comes first because folders usually carry the execute bit too and would
// pass access alone.
bool isExecutableFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

WineEngine::WineEngine(std::optional<WineInstallation> installation) : installationOverride_(std::move(installation)) {}

WineInstallation WineEngine::detect(const std::vector<std::string>& runtimeCandidates,
                                    const std::vector<std::string>& gptkCandidates) {
    WineInstallation found;
    std::string firstExisting;
    for (const std::string& candidate : runtimeCandidates) {
        const std::string folder = expandTilde(candidate);
        if (!existsAt(folder)) continue;
        // Remembered in case no candidate holds a program, so the result can still name a folder
        // that exists.
        if (firstExisting.empty()) firstExisting = folder;
        for (const char* program : kRuntimePrograms) {
            if (isExecutableFile(folder + "/" + program)) {
                found.runtimePath = folder;
                found.hasRuntimeBinary = true;
                break;
            }
        }
        if (found.hasRuntimeBinary) break;
    }
    // The path may be set while hasRuntimeBinary is false, so callers must test the flag and not
    // the path.
    if (!found.hasRuntimeBinary) found.runtimePath = firstExisting;
    for (const std::string& candidate : gptkCandidates) {
        const std::string folder = expandTilde(candidate);
        if (existsAt(folder)) {
            found.gamePortingToolkitPath = folder;
            break;
        }
    }
    return found;
}

WineInstallation WineEngine::installation() const {
    if (installationOverride_) return *installationOverride_;
    return detect(runtimeCandidates(), gptkCandidates());
}

model::EngineCapabilities WineEngine::capabilities(const model::HostSnapshot& host) {
    const std::lock_guard lock(serial_);
    const WineInstallation found = installation();
    const bool arm64 = host.isAppleSilicon();

    model::EngineCapabilities capabilities;
    capabilities.id = model::EngineID::wine;
    capabilities.requiresRosetta = arm64;
    capabilities.requiresHypervisor = false;
    // A missing runtime is reported before missing Rosetta, so a host lacking both sees only the
    // runtime message.
    if (!found.hasRuntimeBinary) {
        capabilities.readiness = model::EngineReadiness::missingPayload("the Wine runtime is not installed");
    } else if (arm64 && !host.rosettaInstalled) {
        capabilities.readiness = model::EngineReadiness::blocked(
            text::platformWording("Rosetta 2 is missing, so x86 Windows programs cannot be translated"));
    } else {
        capabilities.readiness = model::EngineReadiness::ready();
    }
    // Backends follow the runtime and the processor, not readiness: an Apple silicon host blocked
    // for want of Rosetta still lists both.
    if (found.hasRuntimeBinary && arm64) {
        capabilities.graphicsBackends = {model::GraphicsBackendID::dxmt, model::GraphicsBackendID::dxvk};
    } else {
        capabilities.graphicsBackends = {model::GraphicsBackendID::dxvk};
    }
    // Does not depend on the Wine runtime, so it can be true while readiness reports a missing
    // payload.
    capabilities.hasD3DMetal = arm64 && found.gamePortingToolkitPath.has_value();
    return capabilities;
}

std::vector<model::PreparationProgress> WineEngine::prepare(const model::EngineProfile& profile,
                                                            const model::HostSnapshot&) {
    const std::lock_guard lock(serial_);
    // The config is a variant; get_if gives null when it holds another engine's alternative, which
    // is rejected before any detection.
    const auto* wine = std::get_if<model::WineProfileConfig>(&profile.config);
    if (wine == nullptr) throw model::EngineError::invalidProfile("this is not a Wine profile");
    const WineInstallation found = installation();
    if (!found.hasRuntimeBinary) throw model::EngineError::unavailable("the Wine runtime is not installed");
    // The steps only describe the state found; the bottle folder is looked up here but not
    // created.
    return {
        {"checking the runtime at " + found.runtimePath, std::nullopt},
        {existsAt(wine->bottlePath) ? "bottle found" : "the bottle will be created at " + wine->bottlePath,
         std::nullopt},
        {"preparation is complete for this phase", 1.0},
    };
}

model::RunHandle WineEngine::launch(const model::LaunchRequest&) {
    const std::lock_guard lock(serial_);
    throw model::EngineError::notImplementedInThisPhase(
        "starting a program inside a bottle \u2014 the process-group and log-streaming work of phase 1");
}

std::shared_ptr<EngineEventStream> WineEngine::events(const model::RunHandle&, std::uint64_t) {
    const std::lock_guard lock(serial_);
    auto stream = std::make_shared<EngineEventStream>();
    stream->yield({model::EngineEvent::Log{model::LogChannel::supervisor, {"this run has no process behind it yet"}}});
    stream->finish();
    return stream;
}

model::TerminationReason WineEngine::stop(const model::RunHandle&, const model::StopMode&) {
    return {model::TerminationReason::LauncherDetached{}};
}

}  // namespace tolvane::engine
