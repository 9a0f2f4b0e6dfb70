/*
 * Probes core files in a separate process and checks that whatever the core does there, such as
 * aborting, flushing output or hanging, leaves the calling process intact. Small cores built with
 * the tests supply the bad behaviour; two other tests use installed Debian cores and are skipped
 * when those are missing. The tests that redirect standard output or fork depend on a strict order
 * of descriptor calls.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "emu/registry/CoreRegistry.h"
#include "emu/registry/IsolatedProbe.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/TempDir.h"

namespace zentaris::registry {
namespace {

using tolvane::testing::TempDir;
namespace fs = std::filesystem;

const fs::path kDebianCores = "/usr/lib/x86_64-linux-gnu/libretro";
const fs::path kDebianInfo = "/usr/share/libretro/info";

// The fixture cores are read from the build folder, so they must be built before these tests run.
fs::path aborting_core() { return fs::path(TOLVANE_BINARY_DIR) / "tests" / "registry-fixtures" / "aborting_core.so"; }

// A linear congruential generator with a fixed seed, so every run sees the same bytes. It takes
// the top eight bits of the state because the low bits of such a generator repeat after short
// periods.
std::string random_bytes(std::size_t count) {
    std::string bytes;
    std::uint32_t state = 0x2545F491;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes += static_cast<char>(state >> 24);
    }
    return bytes;
}

// Returns null for an unknown id, which lets a test check that a core was not added. The pointer
// is valid as long as the registry.
const CoreDescriptor* find_core(const CoreRegistry& registry, std::string_view id) {
    for (const auto& core : registry.cores()) {
        if (core.id == id) return &core;
    }
    return nullptr;
}

TEST(IsolatedProbe, BrokenCoreFilesFailWithoutHarmingTheCaller) {
    TempDir folder;
    const auto noise = folder.write("noise_libretro.so", random_bytes(4096));
    const auto empty = folder.write("empty_libretro.so", "");
    // The four ways to fail are noise, an empty file, a core that aborts and a path that does not
    // exist. Each must come back as a result without a value.
    for (const auto& file : {noise, empty, aborting_core(), folder.path() / "missing_libretro.so"}) {
        const auto probed = probe_core_isolated(file, std::chrono::seconds(10));
        EXPECT_FALSE(probed.ok()) << file;
    }
}

TEST(IsolatedProbe, TheChildNeverWritesTheCallersPendingOutputAgain) {
    TempDir folder;
    const auto captured = folder.path() / "stdout";
    // Empties the buffer first, so earlier test output goes to the real standard output and not
    // into the captured file.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ASSERT_GE(saved, 0);
    std::FILE* file = std::fopen(captured.c_str(), "w");
    ASSERT_NE(file, nullptr);
    ::dup2(::fileno(file), STDOUT_FILENO);
    // Descriptor 1 still refers to the file after dup2, so closing the stream does not end the
    // capture.
    std::fclose(file);
    // No line feed: the text stays in the stream's buffer even when standard output is line-buffered.
    std::fputs("pending", stdout);
    const auto flushing = fs::path(TOLVANE_BINARY_DIR) / "tests" / "registry-fixtures" / "flushing_core.so";
    // The child starts with a copy of the unflushed buffer. If it flushed that copy, the file
    // would read "pendingpending". The probe's result does not matter here.
    probe_core_isolated(flushing, std::chrono::seconds(10));
    // The caller's own flush must come before standard output is restored, or the text would miss
    // the file.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    EXPECT_EQ(tolvane::testing::readFile(captured), "pending");
}

TEST(IsolatedProbe, ReportsWhatARealCoreSays) {
    const auto mgba = kDebianCores / "mgba_libretro.so";
    if (!fs::exists(mgba)) TOLVANE_SKIP_MISSING("libretro-mgba");
    const auto probed = probe_core_isolated(mgba, std::chrono::seconds(10));
    ASSERT_TRUE(probed.ok()) << probed.error();
    EXPECT_EQ(probed.value().api_version, 1u);
    EXPECT_EQ(probed.value().name, "mGBA");
    EXPECT_FALSE(probed.value().need_fullpath);
    EXPECT_NE(std::find(probed.value().extensions.begin(), probed.value().extensions.end(), "gba"),
              probed.value().extensions.end());
}

TEST(IsolatedProbe, DebianCoresFillTheRegistryWithTheNamesOfTheirInfoFiles) {
    if (!fs::exists(kDebianCores / "mgba_libretro.so") || !fs::exists(kDebianCores / "nestopia_libretro.so")) {
        TOLVANE_SKIP_MISSING("libretro-mgba or libretro-nestopia");
    }
    TempDir home;
    const auto cores = home.path() / "Cores";
    fs::create_directories(cores);
    // Two unusable files sit among real cores: they must neither stop the build nor leave an
    // entry.
    fs::copy_file(aborting_core(), cores / "aborting_libretro.so");
    home.write("Cores/noise_libretro.so", random_bytes(2048));

    const auto registry =
        CoreRegistry::build({{kDebianCores, cores}, {kDebianInfo}, {}}, isolated_core_identifier({kDebianInfo}));
    const auto* mgba = find_core(registry, "libretro:mgba");
    ASSERT_NE(mgba, nullptr);
    EXPECT_TRUE(mgba->available_now);
    EXPECT_EQ(mgba->path, kDebianCores / "mgba_libretro.so");
    // mgba has a fixed entry and keeps its name, while nestopia below has none and appears under
    // its own name.
    EXPECT_EQ(mgba->name, "mGBA (GBA / GB / GBC)");
    const auto* nestopia = find_core(registry, "libretro:nestopia");
    ASSERT_NE(nestopia, nullptr);
    EXPECT_EQ(nestopia->name, "Nestopia");
    EXPECT_EQ(nestopia->version, "1.51.1");
    EXPECT_EQ(nestopia->systems, std::vector<ConsoleSystem>{ConsoleSystem::Nes});
    EXPECT_EQ(nestopia->source_repo, "Dynamic Libretro Core");
    if (fs::exists(kDebianCores / "mednafen_pce_fast_libretro.so")) {
        const auto* pce = find_core(registry, "libretro:mednafen_pce");
        ASSERT_NE(pce, nullptr);
        EXPECT_TRUE(pce->available_now);
        EXPECT_EQ(pce->version, "v0.9.38.7");
    }
    EXPECT_EQ(find_core(registry, "libretro:aborting"), nullptr);
    EXPECT_EQ(find_core(registry, "libretro:noise"), nullptr);
    // The number of systems is the same as with nothing installed.
    EXPECT_NE(registry.catalog_json().find("\"total_systems\":33"), std::string::npos);
}

// A probe stuck in the core's loading whose caller dies (a process that exits while a background thread
// probes) must not live on: it would hold the caller's output pipes and the core for ever.
TEST(IsolatedProbe, AProbeWhoseCallerDiesEndsWithIt) {
    TempDir folder;
    // The hanging core leaves its process id in this file. The variable naming it is set before
    // the fork, so the caller and its probe inherit it.
    const auto mark = folder.path() / "probe-pid";
    ::setenv("TOLVANE_HANGING_CORE_MARK", mark.c_str(), 1);
    const auto hanging = fs::path(TOLVANE_BINARY_DIR) / "tests" / "registry-fixtures" / "hanging_core.so";
    // The probe inherits the write end; the read end sees its end once no process holds that.
    int alive[2];
    ASSERT_EQ(::pipe(alive), 0);
    const pid_t caller = ::fork();
    ASSERT_GE(caller, 0);
    if (caller == 0) {
        ::close(alive[0]);
        // Five minutes is far longer than the test waits, so the probe's own time limit cannot be
        // what ends it.
        probe_core_isolated(hanging, std::chrono::minutes(5));
        ::_exit(0);
    }
    ::unsetenv("TOLVANE_HANGING_CORE_MARK");
    ::close(alive[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The caller may be killed only once the probe is inside the core, which the mark shows.
    while (!fs::exists(mark) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(mark)) << "the probe never loaded the core";
    const pid_t probe = static_cast<pid_t>(std::stol(tolvane::testing::readFile(mark)));
    ::kill(caller, SIGKILL);
    ::waitpid(caller, nullptr, 0);

    // Nothing is ever written to the pipe and the test has closed its own write end, so poll can
    // only wake when the last other holder is gone.
    pollfd ending{alive[0], POLLIN, 0};
    const bool ended = ::poll(&ending, 1, 10000) == 1;
    char byte = 0;
    // A read of zero bytes means end of file, so no process holds the write end any more.
    EXPECT_TRUE(ended && ::read(alive[0], &byte, 1) == 0) << "the probe outlived its caller";
    ::close(alive[0]);
    // Removes a probe that is still running, so a failed test leaves no process behind.
    if (!ended) ::kill(probe, SIGKILL);
}

}  // namespace
}  // namespace zentaris::registry
