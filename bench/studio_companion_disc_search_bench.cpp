// The search for a game's companion disc image in a generated Downloads folder of 20,000 files, two levels deep
// with more below, against `find -maxdepth 2` over the same folder. Both run on a warm page cache and are measured
// by wall time, one run each; find's processor time is reported beside it. At the end the program prints the
// search's time over find's (target at most 2x).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/import/DiscsAtLaunch.h"
#include "bench/WallTimeComparison.h"

namespace {

namespace fs = std::filesystem;
using tolvane::bench::childCpuSeconds;
using tolvane::bench::run;

constexpr int kFolders = 40;             // folders at depth 1
constexpr int kFilesPerFolder = 495;     // files at depth 2
constexpr int kLooseFiles = 200;         // files at depth 1
constexpr int kDeepFilesPerFolder = 50;  // files at depth 3, below the searched reach

// A download folder as it grows: installers, archives, pictures and other games' disc images, loose and in
// folders, with unpacked trees deeper down; the game's disc sits in one of the folders.
struct Downloads {
    fs::path root;

    Downloads() {
        std::string pattern = (fs::temp_directory_path() / "companion-search-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        const char* extensions[] = {".zip", ".png", ".exe", ".pdf", ".iso", ".dmg", ".txt", ".7z", ".cdr"};
        for (int f = 0; f < kLooseFiles; ++f) {
            std::ofstream(root / ("download" + std::to_string(f) + extensions[f % 9])) << "data";
        }
        for (int a = 0; a < kFolders; ++a) {
            const fs::path folder = root / ("Folder " + std::to_string(a));
            fs::create_directories(folder / "unpacked");
            for (int f = 0; f < kFilesPerFolder - 1; ++f) {
                std::ofstream(folder / ("Other Game " + std::to_string(f) + extensions[f % 9])) << "data";
            }
            for (int f = 0; f < kDeepFilesPerFolder; ++f) {
                std::ofstream(folder / "unpacked" / ("Moon Harbor Deep " + std::to_string(f) + ".iso")) << "data";
            }
        }
        std::ofstream(root / "Folder 31" / "Moon.Harbor.2.Disc.iso") << "disc";
    }
    ~Downloads() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

const Downloads& downloads() {
    static const Downloads instance;
    return instance;
}

void BM_FindCompanionDisc(benchmark::State& state) {
    const Downloads& d = downloads();
    run({"find", d.root.string(), "-maxdepth", "2"});  // the page cache warmed for both sides alike
    for (auto _ : state) {
        const auto found = tolvane::app::importer::findCompanionDiscImage("Moon Harbor 2", d.root);
        if (!found || found->filename() != "Moon.Harbor.2.Disc.iso") state.SkipWithError("the search missed the disc");
        benchmark::DoNotOptimize(found);
    }
}

void BM_FindMaxDepth2(benchmark::State& state) {
    const Downloads& d = downloads();
    run({"find", d.root.string(), "-maxdepth", "2"});
    const double before = childCpuSeconds();
    for (auto _ : state) {
        if (!run({"find", d.root.string(), "-maxdepth", "2"})) state.SkipWithError("find failed");
    }
    state.counters["children_cpu_ms"] = (childCpuSeconds() - before) * 1000.0 / static_cast<double>(state.iterations());
}

BENCHMARK(BM_FindCompanionDisc)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FindMaxDepth2)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return tolvane::bench::runAndCompare(argc, argv, "BM_FindCompanionDisc", "companion search", "BM_FindMaxDepth2",
                                         "find -maxdepth 2", 2.0);
}
