// Scanning a bottle's Steam library whose one manifest names its game with 40 characters, and the same library
// whose manifest's name is 50 MB long (any program in the bottle can write that file). The counters give the
// process's peak resident memory after each scan and the name the library keeps; the huge name must cost no
// more than the file's first megabyte.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/bottlesteam/BottleSteamLibrary.h"
#include "app/bottlesteam/SteamFolders.h"

namespace {

namespace fs = std::filesystem;

// A bottle holding one installed game whose manifest's name has `nameBytes` characters.
fs::path bottleWithName(std::size_t nameBytes) {
    const fs::path bottle = fs::temp_directory_path() / ("tolvane-manifest-bench-" + std::to_string(nameBytes));
    const fs::path steamapps = tolvane::app::bottlesteam::steamRootInBottle(bottle) / "steamapps";
    fs::create_directories(steamapps / "common/Racer");
    std::ofstream manifest(steamapps / "appmanifest_70.acf");
    manifest << "\"AppState\"\n{\n\t\"appid\"\t\"70\"\n\t\"installdir\"\t\"Racer\"\n\t\"name\"\t\"";
    // Written in pieces, so the bench's own memory does not hold the name.
    const std::string piece(1000, 'n');
    for (std::size_t written = 0; written < nameBytes; written += piece.size()) {
        manifest << piece.substr(0, nameBytes - written);
    }
    manifest << "\"\n\t\"StateFlags\"\t\"4\"\n}\n";
    return bottle;
}

double peakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void scanLibrary(benchmark::State& state) {
    const fs::path bottle = bottleWithName(static_cast<std::size_t>(state.range(0)));
    std::size_t kept = 0;
    for (auto _ : state) {
        const auto games = tolvane::app::bottlesteam::steamGames({bottle, {}, {}});
        kept = games.empty() ? 0 : static_cast<std::size_t>(games.front().name.size());
        benchmark::DoNotOptimize(games);
    }
    state.counters["peakRSS_MB"] = peakResidentMB();
    state.counters["nameKept"] = static_cast<double>(kept);
    std::error_code ignored;
    fs::remove_all(bottle, ignored);
}

// The short name first: the peak only grows, so the second figure holds what the huge name added.
BENCHMARK(scanLibrary)->Arg(40)->Arg(50 * 1000 * 1000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
