// The console folder scanner over a generated tree of 20,000 files holding 200 games, against the
// work a shell does for the same answer: `find -maxdepth 4` over the tree plus `head -c` of the game
// files' identification window. Both run on a warm page cache and are measured by wall time; the processor
// time of find and head (child processes) is reported beside theirs. Each round runs both sides once, taking
// turns at going first, so that a machine whose speed drifts (other work, a shared host) slows both alike; at the
// end the program prints the medians and the median of the rounds' ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench/WallTimeComparison.h"
#include "emu/formats/FolderScanner.h"

namespace {

using tolvane::bench::childCpuSeconds;
using tolvane::bench::run;

namespace fs = std::filesystem;

constexpr int kTopFolders = 20;
constexpr int kSubFolders = 10;
constexpr int kFilesPerFolder = 100;

struct Tree {
    fs::path root;
    std::vector<std::string> gameFiles;

    Tree() {
        std::string pattern = (fs::temp_directory_path() / "emu-scanner-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        std::string nes(40976, '\0');
        nes.replace(0, 4, "NES\x1A");
        nes[4] = 2;
        nes[5] = 1;
        for (int a = 0; a < kTopFolders; ++a) {
            for (int b = 0; b < kSubFolders; ++b) {
                const fs::path folder = root / ("collection" + std::to_string(a)) / ("set" + std::to_string(b));
                fs::create_directories(folder);
                for (int f = 0; f + 1 < kFilesPerFolder; ++f) {
                    std::ofstream(folder / ("notes" + std::to_string(f) +
                                            (f % 3 == 0   ? ".txt"
                                             : f % 3 == 1 ? ".dat"
                                                          : ".png")))
                        << "not a game " << f;
                }
                const fs::path game = folder / ("Game " + std::to_string(a) + "-" + std::to_string(b) + ".nes");
                std::ofstream(game, std::ios::binary) << nes;
                gameFiles.push_back(game.string());
            }
        }
    }
    ~Tree() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

const Tree& tree() {
    static const Tree instance;
    return instance;
}

constexpr int kRounds = 60;

tolvane::bench::AlternatingRounds measured;

template <typename Side>
double millisecondsOf(const Side& side) {
    const auto start = std::chrono::steady_clock::now();
    if (!side()) return -1.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_ConsoleFolderScanAgainstFindAndHead(benchmark::State& state) {
    const Tree& t = tree();
    std::vector<std::string> head{"head", "-q", "-c", "262144"};
    head.insert(head.end(), t.gameFiles.begin(), t.gameFiles.end());
    const auto scan = [&] {
        const auto found = zentaris::formats::scan_directory_for_console_games(t.root.string(), 4, 512);
        return found.size() == t.gameFiles.size();
    };
    const auto shell = [&] { return run({"find", t.root.string(), "-maxdepth", "4"}) && run(head); };
    // Once each, untimed: the tree's folders and files are then in the page cache for both.
    if (!scan() || !shell()) {
        state.SkipWithError("the scan did not find every game, or find or head failed");
        return;
    }
    measured = {};
    const double before = childCpuSeconds();
    for (auto _ : state) {
        const bool scanFirst = measured.oursFirst();
        const double firstMs = scanFirst ? millisecondsOf(scan) : millisecondsOf(shell);
        const double secondMs = scanFirst ? millisecondsOf(shell) : millisecondsOf(scan);
        const double scanMs = scanFirst ? firstMs : secondMs;
        const double shellMs = scanFirst ? secondMs : firstMs;
        if (scanMs < 0 || shellMs < 0) {
            state.SkipWithError("the scan did not find every game, or find or head failed");
            return;
        }
        state.SetIterationTime(scanMs / 1000.0);
        measured.add(scanMs, shellMs);
    }
    state.counters["find_head_ms"] = measured.theirsMedian();
    // The shell's work happens in the children, so their processor time is reported beside the wall time.
    state.counters["children_cpu_ms"] = (childCpuSeconds() - before) * 1000.0 / static_cast<double>(state.iterations());
}

BENCHMARK(BM_ConsoleFolderScanAgainstFindAndHead)->Unit(benchmark::kMillisecond)->Iterations(kRounds)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (measured.empty()) return 1;
    std::cout << measured.summary("scanner", "find + head", "at most 1.50x", 1) << std::endl;
    return 0;
}
