/*
 * Checks how facts about the host are derived from system files and a few replaceable functions.
 * Most tests plant files such as dev/kvm in a temporary folder and pass it as the root, so the
 * results do not depend on the real machine. The last test does ask the real file system for free
 * space, with HOME pointed at a temporary folder for that time.
 */
#include "core/host/HostProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace tolvane::host {
namespace {

using model::CPUArchitecture;

// The values go in by position: root folder, machine name, kernel release, memory in bytes, GPU
// name. The lambdas capture copies, so the sources stay usable after this call returns.
HostProbeSources fakeSources(const std::filesystem::path& root, std::string machine, std::uint64_t memory) {
    return HostProbeSources{root, [machine] { return machine; }, [] { return std::string("6.1.0-13-amd64"); },
                            [memory] { return memory; }, [] { return std::optional<std::string>(); }};
}

TEST(HostProbe, ArchitectureFromTheMachineName) {
    struct Case {
        std::string_view machine;
        CPUArchitecture architecture;
    };
    // Names are compared whole, not by their beginning: aarch64_be counts as x86_64, as does an
    // empty name.
    for (const Case& c : std::vector<Case>{{"arm64", CPUArchitecture::arm64},
                                           {"arm64e", CPUArchitecture::arm64},
                                           {"aarch64", CPUArchitecture::arm64},
                                           {"x86_64", CPUArchitecture::x86_64},
                                           {"aarch64_be", CPUArchitecture::x86_64},
                                           {"", CPUArchitecture::x86_64}}) {
        EXPECT_EQ(architectureOfMachine(c.machine), c.architecture) << c.machine;
    }
}

TEST(HostProbe, ModelFromFirmwareThenMachineName) {
    const testing::TempDir empty;
    // Without firmware files the machine name serves as the model, and "unknown" stands in when
    // that is empty too.
    EXPECT_EQ(machineModel(fakeSources(empty.path(), "", 0)), "unknown");
    EXPECT_EQ(machineModel(fakeSources(empty.path(), "aarch64", 0)), "aarch64");

    const testing::TempDir deviceTree;
    // The length 15 includes the closing NUL that device tree strings carry; the expected model
    // has lost it.
    deviceTree.write("proc/device-tree/model", std::string("Raspberry Pi 5\0", 15));
    EXPECT_EQ(machineModel(fakeSources(deviceTree.path(), "aarch64", 0)), "Raspberry Pi 5");

    const testing::TempDir dmi;
    dmi.write("proc/device-tree/model", "ignored");
    // The product name wins over the device tree model. Its newline is dropped, and the byte FF,
    // which is not valid UTF-8, becomes the replacement character EF BF BD.
    dmi.write("sys/class/dmi/id/product_name", "ThinkPad \xFF X1\n");
    EXPECT_EQ(machineModel(fakeSources(dmi.path(), "x86_64", 0)), "ThinkPad \xEF\xBF\xBD X1");

    const testing::TempDir blank;
    // An empty product name file still counts as an answer, so the machine name does not replace
    // it.
    blank.write("sys/class/dmi/id/product_name", "");
    EXPECT_EQ(machineModel(fakeSources(blank.path(), "x86_64", 0)), "");
}

TEST(HostProbe, SnapshotOfAFakeMachine) {
    struct Case {
        std::uint64_t memory;
        std::int64_t memoryGB;
    };
    // Memory is divided by 1024 three times over and rounded down: 17179869184 bytes are exactly
    // 16, and one byte less gives 15.
    for (const Case& c : std::vector<Case>{{17179869184ULL, 16}, {25769803776ULL, 24}, {17179869183ULL, 15}}) {
        const testing::TempDir root;
        // An empty ordinary file is enough for the hypervisor to be reported; the bare root
        // further down has none.
        root.write("dev/kvm", "");
        const model::HostSnapshot snapshot = takeSnapshot(fakeSources(root.path(), "aarch64", c.memory));
        EXPECT_EQ(snapshot.memoryGB, c.memoryGB);
        EXPECT_EQ(snapshot.architecture, CPUArchitecture::arm64);
        EXPECT_EQ(snapshot.macOSVersion, "6.1.0");
        EXPECT_TRUE(snapshot.hypervisorAvailable);
        EXPECT_FALSE(snapshot.rosettaInstalled);
        EXPECT_EQ(snapshot.gpuName, std::nullopt);
        EXPECT_TRUE(snapshot.gpuHasUnifiedMemory);  // no device on arm64
    }
    const testing::TempDir bare;
    HostProbeSources sources = fakeSources(bare.path(), "x86_64", 0);
    sources.hardwareGpuName = [] { return std::optional<std::string>("AMD Radeon"); };
    const model::HostSnapshot intel = takeSnapshot(sources);
    EXPECT_FALSE(intel.hypervisorAvailable);
    EXPECT_FALSE(intel.gpuHasUnifiedMemory);
    EXPECT_EQ(intel.gpuName, "AMD Radeon");
}

TEST(HostProbe, VersionsAndCpuLists) {
    EXPECT_EQ(threePartVersion("6.1.0-13-amd64"), "6.1.0");
    EXPECT_EQ(threePartVersion("6.18"), "6.18.0");
    // Parts after the third are dropped, and missing ones are filled with 0.
    EXPECT_EQ(threePartVersion("5.15.90.1-microsoft-standard-WSL2"), "5.15.90");
    EXPECT_EQ(threePartVersion(""), "0.0.0");
    EXPECT_EQ(countCpuList("0-7\n"), 8);
    // Ranges include both ends: 4 for 0-3, 1 for 8 and 2 for 10-11 make 7. A reversed range or a
    // list without numbers gives nothing.
    EXPECT_EQ(countCpuList("0-3,8,10-11"), 7);
    EXPECT_EQ(countCpuList(""), std::nullopt);
    EXPECT_EQ(countCpuList("3-1"), std::nullopt);
    EXPECT_EQ(countCpuList("a"), std::nullopt);

    const testing::TempDir hybrid;
    hybrid.write("sys/devices/system/cpu/online", "0-19\n");
    EXPECT_EQ(performanceCoreCount(hybrid.path()), 20);
    // Once the list of performance cores exists, it takes precedence over the list of online
    // processors: 12 instead of 20.
    hybrid.write("sys/devices/cpu_core/cpus", "0-11\n");
    EXPECT_EQ(performanceCoreCount(hybrid.path()), 12);
    const testing::TempDir none;
    EXPECT_EQ(performanceCoreCount(none.path()), std::nullopt);
}

TEST(HostProbe, FreeSpaceOfTheVolumeOfAPath) {
    const testing::TempDir home;
    home.write("Games/readme.txt", "x");
    const char* previous = std::getenv("HOME");
    // A copy is needed, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("HOME", home.path().c_str(), 1);
    const auto existing = freeGB("~/Games");
    const auto missingFile = freeGB("~/Games/not-there.bin");
    const auto missingParent = freeGB("~/Nowhere/not-there.bin");
    // HOME belongs to the whole process, so it is restored before the first ASSERT, which would
    // leave the test early on failure. A variable that was not set before is removed, not set to
    // an empty string.
    if (previous)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");

    ASSERT_TRUE(existing);
    EXPECT_GT(*existing, 0.0);
    ASSERT_TRUE(missingFile);
    // A missing file is answered for its folder. The two readings may differ slightly, as other
    // programs can write to the volume in between.
    EXPECT_NEAR(*missingFile, *existing, 1.0);
    EXPECT_EQ(missingParent, std::nullopt);
}

}  // namespace
}  // namespace tolvane::host
