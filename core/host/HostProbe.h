#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/HostSnapshot.h"

// The facts about this machine that routing, the engines and the benchmark decide on.
namespace tolvane::host {

// Where the probe looks. `root` holds the system trees it reads (sys, proc, dev and the translator paths), so
// tests point it at a fake tree; the functions stand for the kernel and the renderer.
struct HostProbeSources {
    std::filesystem::path root{"/"};
    std::function<std::string()> kernelMachine;
    std::function<std::string()> kernelRelease;
    std::function<std::uint64_t()> physicalMemoryBytes;
    // The name of a hardware renderer; absent when there is none or only a software one.
    std::function<std::optional<std::string>()> hardwareGpuName;

    static HostProbeSources system();
};

model::HostSnapshot takeSnapshot(const HostProbeSources& sources);
// The model alone: the DMI product name, else the device-tree model, else the machine name, else "unknown".
std::string machineModel(const HostProbeSources& sources);

// "arm64..." and "aarch64" are arm64; every other machine name is x86_64.
model::CPUArchitecture architectureOfMachine(std::string_view machine);
// The first three numbers of a release text, missing ones as 0: "6.1.0-13-amd64" gives "6.1.0", "6.18" "6.18.0".
std::string threePartVersion(std::string_view release);
// The number of processors in a kernel CPU list such as "0-7,16-23"; absent when the text is not such a list.
std::optional<int> countCpuList(std::string_view list);
// Performance cores: the hybrid-CPU list when the kernel has one, else the online processors.
std::optional<int> performanceCoreCount(const std::filesystem::path& root);

// Free space in GB (10^9 bytes) on the volume that holds `path`; a leading "~" is the home folder. A missing
// path is answered for its parent folder (one level). Absent when the volume cannot be asked.
std::optional<double> freeGB(std::string_view path);

}  // namespace tolvane::host
