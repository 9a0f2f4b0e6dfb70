// Throughput of the telemetry parsers on 200 MB logs: the launch log's HUD lines beside `grep -c metal-HUD:` on
// the same file, and a MangoHud frame log beside `wc -l` on the same file.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/capi/tolvane.h"
#include "core/telemetry/TelemetrySummary.h"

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

// A MangoHud frame log of the 0.6 series: system facts, the column row, one row a frame (frame times in us).
const std::string& syntheticFrameLog() {
    static const std::string log = [] {
        std::string text =
            "os,cpu,gpu,ram,kernel,driver,cpuscheduler\nDebian GNU/Linux 12 (bookworm),AMD EPYC,,1,6.1,,\n"
            "fps,frametime,cpu_load,gpu_load,cpu_temp,gpu_temp,gpu_core_clock,gpu_mem_clock,"
            "gpu_vram_used,gpu_power,ram_used,elapsed\n";
        text.reserve(kLogBytes + 256);
        std::uint64_t elapsed = 0;
        for (unsigned row = 0; text.size() < kLogBytes; ++row) {
            const unsigned micros = 12000 + (row * 7919) % 26000;  // 12 .. 38 ms
            elapsed += micros * 1000u;
            text += std::to_string(1000000 / micros) + "." + std::to_string(row % 1000) + "," + std::to_string(micros) +
                    ",6.12245,0,0,0,0,0,0,0,0.221485," + std::to_string(elapsed) + "\n";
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

// A counting command's output goes to a pipe: with its output on /dev/null, GNU grep stops at the first match.
bool runCounting(std::vector<const char*> argv) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool started =
        posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ) == 0;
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

double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Times `command` (the log's path appended) over the log written to a file; the work happens in the child, so
// its processor time is reported beside the wall time.
void timeCountingCommand(benchmark::State& state, const std::string& log, std::vector<const char*> command,
                         const char* cpuCounter) {
    const auto path = std::filesystem::temp_directory_path() / ("tolvane-bench-" + std::to_string(getpid()) + ".log");
    std::ofstream(path, std::ios::binary) << log;
    const std::string pathText = path.string();
    command.push_back(pathText.c_str());
    const double before = childCpuSeconds();
    for (auto _ : state) {
        if (!runCounting(command)) state.SkipWithError("the command failed");
    }
    state.counters[cpuCounter] = (childCpuSeconds() - before) * 1000.0 / static_cast<double>(state.iterations());
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
}

void BM_GrepCountMarker(benchmark::State& state) {
    timeCountingCommand(state, syntheticLog(), {"grep", "-c", "metal-HUD:"}, "grep_cpu_ms_per_run");
}

void BM_ParseMangoHudLog(benchmark::State& state) {
    const std::string& log = syntheticFrameLog();
    for (auto _ : state) {
        const auto summary = tolvane::telemetry::parseMangoHudLog(log, 1700000000.0);
        if (!summary) state.SkipWithError("no summary");
        benchmark::DoNotOptimize(summary);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
}

void BM_WcCountLines(benchmark::State& state) {
    timeCountingCommand(state, syntheticFrameLog(), {"wc", "-l"}, "wc_cpu_ms_per_run");
}

BENCHMARK(BM_ParseTelemetryJson)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepCountMarker)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseMangoHudLog)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WcCountLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
