// Throughput of the telemetry parser on a 200 MB launch log, beside `grep -c metal-HUD:` on the same file.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/capi/tolvane.h"

extern char** environ;

namespace {

constexpr std::size_t kLogBytes = 200u * 1000u * 1000u;

// A launch log like Wine writes it: mostly HUD lines, now and then other output.
const std::string& syntheticLog() {
    static const std::string log = [] {
        std::string text;
        text.reserve(kLogBytes + 256);
        for (unsigned line = 0; text.size() < kLogBytes; ++line) {
            if (line % 16 == 0) {
                text += "0024:fixme:d3d:wined3d_swapchain_present Ignoring flags 0x1.\n";
                continue;
            }
            const unsigned tenths = 120 + (line * 7919) % 260;  // 12.0 .. 37.9 ms
            text += "Game[4242:1093] metal-HUD: 1,2,3," + std::to_string(tenths / 10) + "." +
                    std::to_string(tenths % 10) + ",0.0,4.2,1\n";
        }
        return text;
    }();
    return log;
}

void BM_ParseTelemetryJson(benchmark::State& state) {
    const std::string& log = syntheticLog();
    for (auto _ : state) {
        char* document = tolvane_parse_telemetry_json(log.c_str(), 1700000000.0);
        if (document == nullptr) state.SkipWithError("no summary");
        benchmark::DoNotOptimize(document);
        tolvane_string_free(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
}

// grep's count goes to a pipe: with its output on /dev/null, GNU grep stops at the first match.
bool grepCount(const std::string& path) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char* argv[] = {const_cast<char*>("grep"), const_cast<char*>("-c"), const_cast<char*>("metal-HUD:"),
                    const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "grep", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[64];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    if (started) waitpid(pid, &status, 0);
    return started && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !output.empty();
}

void BM_GrepCountMarker(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / ("tolvane-bench-" + std::to_string(getpid()) + ".log");
    std::ofstream(path, std::ios::binary) << syntheticLog();
    const auto childCpuSeconds = [] {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    const double before = childCpuSeconds();
    for (auto _ : state) {
        if (!grepCount(path.string())) state.SkipWithError("grep failed");
    }
    // The work happens in the child, so its processor time is reported beside the wall time.
    state.counters["grep_cpu_ms_per_run"] =
        (childCpuSeconds() - before) * 1000.0 / static_cast<double>(state.iterations());
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * syntheticLog().size()));
}

BENCHMARK(BM_ParseTelemetryJson)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepCountMarker)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
