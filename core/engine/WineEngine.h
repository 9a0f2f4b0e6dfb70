#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/EngineAdapter.h"
#include "core/engine/WineInstallation.h"

namespace tolvane::engine {

// The engine of a Wine runtime installed on this machine. Detection, the capability report and preparation are
// complete; starting a program is not built yet, so `launch` always fails and a run has no process behind it.
// Its operations run one at a time.
class WineEngine final : public EngineAdapter {
public:
    // With an installation, detection never runs; without one, every operation that needs it detects afresh.
    explicit WineEngine(std::optional<WineInstallation> installation = std::nullopt);

    // The folders tried, in order, for the runtime and for the Game Porting Toolkit; derived from the user's
    // folders at call time. A leading "~" stands for the home folder.
    static std::vector<std::string> runtimeCandidates();
    static std::vector<std::string> gptkCandidates();

    // The first candidate folder holding bin/wine64, bin/wine or bin/wineserver as an executable file is the
    // runtime; failing that, the first existing candidate without a program. The toolkit is the first existing
    // toolkit candidate.
    static WineInstallation detect(const std::vector<std::string>& runtimeCandidates,
                                   const std::vector<std::string>& gptkCandidates);

    model::EngineID id() const override { return model::EngineID::wine; }
    model::EngineCapabilities capabilities(const model::HostSnapshot& host) override;
    std::vector<model::PreparationProgress> prepare(const model::EngineProfile& profile,
                                                    const model::HostSnapshot& host) override;
    model::RunHandle launch(const model::LaunchRequest& request) override;
    std::shared_ptr<EngineEventStream> events(const model::RunHandle& run, std::uint64_t from) override;
    model::TerminationReason stop(const model::RunHandle& run, const model::StopMode& mode) override;

private:
    WineInstallation installation() const;

    const std::optional<WineInstallation> installationOverride_;
    std::mutex serial_;
};

}  // namespace tolvane::engine
