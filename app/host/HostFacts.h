#pragma once

#include <cstdint>
#include <string>

#include "core/model/HostSnapshot.h"

namespace tolvane::app {

// The machine's identity as the application shows it, read once by the application model. It is a view of the
// core's host probe (one source of host facts), plus the kernel's machine name.
struct HostFacts {
    std::string model;          // hardware model (firmware product name), as the host probe gives it
    std::string architecture;   // the kernel's machine field, e.g. "x86_64" or "aarch64"
    std::int64_t memoryGB = 0;  // physical memory in bytes >> 30
    std::string macOS;          // the operating system's version, major and minor number ("6.1" of "6.1.0")
    std::string gpu;            // the hardware renderer's name, "no GPU" when there is none
    bool rosetta = false;       // the x86 translator is installed (never on Linux)
    bool hypervisor = false;    // hardware virtualisation is offered (/dev/kvm)

    static HostFacts fromSnapshot(const model::HostSnapshot& snapshot, std::string machine);
    // Probes the machine; never fails (each probe has its fallback). Blocking: keep it off tight loops.
    static HostFacts read();

    friend bool operator==(const HostFacts&, const HostFacts&) = default;
};

// Starts the process's one look at the machine's hardware renderer (an OpenGL context of its own) on a pool thread, so
// the first snapshot, taken while the window is being built, finds it done or waits only for what is left of it.
void startReadingRenderer();

// "major.minor" of a "major.minor.patch" text; a text without a second dot stays as it is.
std::string majorMinor(const std::string& version);

}  // namespace tolvane::app
