// The console folder scanner over a generated tree of 20,000 files holding 200 games, against the
// work a shell does for the same answer: `find -maxdepth 4` over the tree plus `head -c` of the game
// files' identification window. Both run on a warm page cache and are measured by wall time; the processor
// time of find and head (child processes) is reported beside theirs. At the end the program prints the
// scanner's time over find + head's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

void BM_ConsoleFolderScan(benchmark::State& state) {
    const Tree& t = tree();
    std::size_t items = 0;
    for (auto _ : state) {
        const auto found = zentaris::formats::scan_directory_for_console_games(t.root.string(), 4, 512);
        items = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    if (items != t.gameFiles.size()) state.SkipWithError("the scan did not find every game");
    state.counters["games"] = static_cast<double>(items);
}

void BM_FindAndHead(benchmark::State& state) {
    const Tree& t = tree();
    std::vector<std::string> head{"head", "-q", "-c", "262144"};
    head.insert(head.end(), t.gameFiles.begin(), t.gameFiles.end());
    const double before = childCpuSeconds();
    for (auto _ : state) {
        if (!run({"find", t.root.string(), "-maxdepth", "4"}) || !run(head)) state.SkipWithError("find or head failed");
    }
    // The work happens in the children, so their processor time is reported beside the wall time.
    state.counters["children_cpu_ms"] = (childCpuSeconds() - before) * 1000.0 / static_cast<double>(state.iterations());
}

BENCHMARK(BM_ConsoleFolderScan)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_FindAndHead)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return tolvane::bench::runAndCompare(argc, argv, "BM_ConsoleFolderScan", "scanner", "BM_FindAndHead", "find + head",
                                         2.0);
}
