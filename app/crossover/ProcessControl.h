#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/process/ProcessTable.h"

namespace tolvane::app::CrossOverEngine {

// What the runtime driver asks of the system's processes, behind an interface so the launch worker and the
// stop can be driven by a scripted process table in tests.
class ProcessControl {
public:
    virtual ~ProcessControl() = default;

    // One listing of the whole process table; absent when it cannot be had.
    virtual std::optional<std::vector<platform::ProcessEntry>> list() = 0;
    // The named variables of the environment a process started with (empty when not readable).
    virtual std::map<std::string, std::string> environment(std::int32_t pid, const std::vector<std::string>& names) = 0;
    // Whether this application started the process (and it has not been reaped).
    virtual bool startedHere(std::int32_t pid) = 0;
    // Sends the termination request; true when the system accepted it.
    virtual bool terminate(std::int32_t pid) = 0;
    // The same for every process of the group `leader` leads (a child of ours and what it started).
    virtual bool terminateGroup(std::int32_t leader) { return terminate(leader); }
    virtual std::int32_t ownProcessID() = 0;
    virtual std::uint32_t ownUserID() = 0;
};

// The system's process table and the children this application started.
ProcessControl& systemProcesses();

}  // namespace tolvane::app::CrossOverEngine
