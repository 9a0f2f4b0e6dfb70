/*
 * Carries the process questions of a launch to the real operating system. Every call goes straight
 * to the platform layer and the object keeps no state of its own, so callers share the one
 * instance.
 */
#include "app/crossover/ProcessControl.h"

#include "app/platform/process/ChildProcesses.h"

namespace tolvane::app::CrossOverEngine {

namespace {

class SystemProcesses final : public ProcessControl {
public:
    std::optional<std::vector<platform::ProcessEntry>> list() override { return platform::scanProcesses(); }
    std::map<std::string, std::string> environment(std::int32_t pid, const std::vector<std::string>& names) override {
        return platform::processEnvironment(pid, names);
    }
    bool startedHere(std::int32_t pid) override { return platform::ChildProcesses::shared().isOurs(pid); }
    bool terminate(std::int32_t pid) override { return platform::sendTermination(pid); }
    // The inherited version would send the request to the leader alone, not to what it started.
    bool terminateGroup(std::int32_t leader) override { return platform::sendGroupTermination(leader); }
    std::int32_t ownProcessID() override { return platform::currentProcessID(); }
    std::uint32_t ownUserID() override { return platform::currentUserID(); }
};

}  // namespace

ProcessControl& systemProcesses() {
    // Built on the first call, which C++ makes thread-safe, and alive until the program exits.
    static SystemProcesses processes;
    return processes;
}

}  // namespace tolvane::app::CrossOverEngine
