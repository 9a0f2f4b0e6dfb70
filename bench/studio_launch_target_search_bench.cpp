// The launch target search over a generated game tree of 100,000 files four levels deep, against
// `find -maxdepth 4` over the same tree. Both run on a warm page cache and are measured by wall time, one
// run each; find's processor time is reported beside it. At the end the program prints the search's time
// over find's (target at most 2x).
//
// The search asks the emulation library whether the folder is an unpacked console game, and the library's
// first answer in a process waits for it to find the installed cores (each core is tried in a child process).
// The application reads the core catalogue when it starts, long before any import; the benchmark does the same
// first, so the search is measured as it runs there. BM_CoreDiscovery shows what that first answer costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/import/LaunchTargetSearch.h"
#include "app/zentaris/ZentarisLibrary.h"
#include "bench/WallTimeComparison.h"

namespace {

namespace fs = std::filesystem;
using tolvane::bench::childCpuSeconds;
using tolvane::bench::run;

constexpr int kFanOut = 10;           // folders at each of depths 1, 2 and 3
constexpr int kFilesPerFolder = 100;  // files at depth 4

// A game's data with its executable at the top: textures, sounds, scripts and libraries, one in a hundred
// carrying an execute bit as unpacked Linux libraries do.
struct Tree {
    fs::path root;

    Tree() {
        std::string pattern = (fs::temp_directory_path() / "launch-search-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        const char* extensions[] = {".dat", ".png", ".ogg", ".dll", ".txt", ".pak", ".json", ".so"};
        for (int a = 0; a < kFanOut; ++a) {
            for (int b = 0; b < kFanOut; ++b) {
                for (int c = 0; c < kFanOut; ++c) {
                    const fs::path folder = root / ("area" + std::to_string(a)) / ("set" + std::to_string(b)) /
                                            ("part" + std::to_string(c));
                    fs::create_directories(folder);
                    for (int f = 0; f < kFilesPerFolder; ++f) {
                        const fs::path file = folder / ("asset" + std::to_string(f) + extensions[f % 8]);
                        std::ofstream(file) << "data " << f;
                        if (f == 7) fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
                    }
                }
            }
        }
        std::ofstream(root / "Sky_Harbor.exe") << "MZ";
        fs::resize_file(root / "Sky_Harbor.exe", 5'000'000);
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

// Reads the core catalogue as the application does when it starts; false when the library gave no answer.
bool readCoreCatalogue(bool rediscover) {
    const auto& library = tolvane::app::emulation::ZentarisLibrary::linked();
    return library.takeText(rediscover ? library.refresh_catalog_json() : library.catalog_json()).has_value();
}

void BM_FindBestLaunchable(benchmark::State& state) {
    const Tree& t = tree();
    if (!readCoreCatalogue(false)) state.SkipWithError("the emulation library gave no core catalogue");
    run({"find", t.root.string(), "-maxdepth", "4"});  // the page cache warmed for both sides alike
    for (auto _ : state) {
        const auto found = tolvane::app::importer::findBestLaunchable(t.root, "Sky Harbor");
        if (!found.targetPath.ends_with("Sky_Harbor.exe")) state.SkipWithError("the search missed the game");
        benchmark::DoNotOptimize(found);
    }
}

void BM_FindMaxDepth4(benchmark::State& state) {
    const Tree& t = tree();
    run({"find", t.root.string(), "-maxdepth", "4"});
    const double before = childCpuSeconds();
    for (auto _ : state) {
        if (!run({"find", t.root.string(), "-maxdepth", "4"})) state.SkipWithError("find failed");
    }
    state.counters["children_cpu_ms"] = (childCpuSeconds() - before) * 1000.0 / static_cast<double>(state.iterations());
}

void BM_CoreDiscovery(benchmark::State& state) {
    for (auto _ : state) {
        if (!readCoreCatalogue(true)) state.SkipWithError("the emulation library gave no core catalogue");
    }
}

BENCHMARK(BM_FindBestLaunchable)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FindMaxDepth4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CoreDiscovery)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return tolvane::bench::runAndCompare(argc, argv, "BM_FindBestLaunchable", "search", "BM_FindMaxDepth4",
                                         "find -maxdepth 4", 2.0);
}
