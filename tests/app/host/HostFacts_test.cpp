/*
 * Checks the host facts twice: first derived from a probe whose file tree and kernel answers are
 * faked, then read from the running machine and compared with what /proc and /dev say. The faked
 * half pins down rounding and fallback texts, and the live half shows that the real sources are
 * wired up. The live half needs a Linux system with /proc mounted.
 */
#include "app/host/HostFacts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/host/HostProbe.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

// The fields up to kvm are fed to the probe, and the last three are the facts expected from them.
struct FactsCase {
    const char* name;
    std::uint64_t memoryBytes;
    std::string release;
    std::optional<std::string> gpu;
    bool kvm;
    std::int64_t memoryGB;
    std::string version;
    std::string gpuText;
};

// The facts come from the core's host probe over a fake system tree, so both read the same sources.
TEST(HostFacts, ViewOfTheCoreHostProbe) {
    // Memory is cut down to whole GiB, not rounded: 17179869184 / 2^30 is 16, and one byte less
    // gives 15.
    const std::vector<FactsCase> cases = {
        {"16 GiB exactly", 17179869184ULL, "6.1.0-13-amd64", "Radeon", true, 16, "6.1", "Radeon"},
        {"one byte less", 17179869183ULL, "15.0.1", std::nullopt, false, 15, "15.0", "no GPU"},
        {"short release", 8ULL << 30, "6", std::nullopt, false, 8, "6.0", "no GPU"},
    };
    for (const FactsCase& c : cases) {
        // Each case gets a fresh tree, so a dev/kvm file written for one cannot turn on the
        // hypervisor fact in the next.
        const tolvane::testing::TempDir root;
        root.write("sys/class/dmi/id/product_name", "ThinkPad X1\n");
        if (c.kvm) root.write("dev/kvm", "");
        host::HostProbeSources sources;
        sources.root = root.path();
        sources.kernelMachine = [] { return std::string("x86_64"); };
        sources.kernelRelease = [&] { return c.release; };
        sources.physicalMemoryBytes = [&] { return c.memoryBytes; };
        sources.hardwareGpuName = [&] { return c.gpu; };
        const HostFacts facts = HostFacts::fromSnapshot(host::takeSnapshot(sources), sources.kernelMachine());
        EXPECT_EQ(facts, (HostFacts{"ThinkPad X1", "x86_64", c.memoryGB, c.version, c.gpuText, false, c.kvm}))
            << c.name;
    }
}

TEST(HostFacts, MajorMinorDropsThePatchNumber) {
    // A lone "6" stays "6" here, although the facts above show "6.0" for it, so the padding does
    // not come from this function.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"14.5.1", "14.5"}, {"15.0.1", "15.0"}, {"6.1", "6.1"}, {"6", "6"}, {"", ""}};
    for (const auto& [version, expected] : cases) EXPECT_EQ(majorMinor(version), expected) << version;
}

// The kernel's own answers, read apart from the probe: the machine name and the memory total in KiB.
std::string procText(const char* path, const char* field = nullptr) {
    std::ifstream in(path);
    std::string word;
    // Without a field the first word is the answer; with one, it is the word right after the
    // field's name.
    while (in >> word) {
        if (field == nullptr) return word;
        if (word == field) return (in >> word) ? word : std::string();
    }
    return {};
}

TEST(HostFacts, ReadOnThisMachine) {
    const HostFacts facts = HostFacts::read();
    EXPECT_EQ(facts.architecture, procText("/proc/sys/kernel/arch"));
    // Shifting KiB right by 20 gives whole GiB: 16384000 >> 20 is 15.
    EXPECT_EQ(facts.memoryGB, std::stoll(procText("/proc/meminfo", "MemTotal:")) >> 20);
    EXPECT_FALSE(facts.gpu.empty());
    EXPECT_FALSE(facts.rosetta);
    EXPECT_EQ(facts.hypervisor, std::filesystem::exists("/dev/kvm"));
}

}  // namespace
}  // namespace tolvane::app
