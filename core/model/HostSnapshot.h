#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/JsonValue.h"
#include "core/model/EngineIdentity.h"

namespace tolvane::model {

// The facts about the machine that routing and the engines decide on. Built by the host probe.
struct HostSnapshot {
    CPUArchitecture architecture = CPUArchitecture::arm64;
    std::string model;
    std::string macOSVersion;   // major.minor.patch
    std::int64_t memoryGB = 0;  // whole gibibytes
    bool rosettaInstalled = false;
    bool hypervisorAvailable = false;
    std::optional<std::string> gpuName;
    bool gpuHasUnifiedMemory = false;

    // Free disk space, in GB, that the virtual machine engine needs.
    static constexpr double vmMinimumFreeGB = 150.0;

    bool isAppleSilicon() const { return architecture == CPUArchitecture::arm64; }

    // The application's form: an absent GPU name is left out.
    json::JsonValue toJson() const;
    // The core library's document: all eight members in order, an absent GPU name as null.
    json::JsonValue toLibraryJson() const;
    static HostSnapshot fromJson(const json::JsonValue& value);

    friend bool operator==(const HostSnapshot&, const HostSnapshot&) = default;
};

}  // namespace tolvane::model
