// Reading a synthetic appinfo.vdf of about 100 MB in the v29 layout (keys in a string table) and, for
// comparison with python3-vdf (which reads only inline keys), the same applications in the v28 layout. The
// files are written by tests/core/steam/steam_fixtures.py; `steam_fixtures.py bench-read` times python3-vdf on
// the v28 file. Set TOLVANE_APPINFO_BENCH_DIR to reuse files written before.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/steam/AppInfoReader.h"
#include "core/steam/MappedFile.h"

namespace {

namespace fs = std::filesystem;

fs::path benchFile(int version) {
    fs::path dir;
    if (const char* given = std::getenv("TOLVANE_APPINFO_BENCH_DIR")) {
        dir = given;
    } else {
        dir = fs::temp_directory_path() / "tolvane-appinfo-bench";
    }
    fs::create_directories(dir);
    const fs::path file = dir / ("appinfo_v" + std::to_string(version) + ".vdf");
    if (!fs::exists(file)) {
        const fs::path script = fs::path(__FILE__).parent_path().parent_path() / "tests/core/steam/steam_fixtures.py";
        const std::string command = "/usr/bin/python3 '" + script.string() + "' bench-write '" + file.string() +
                                    "' 100 " + std::to_string(version);
        if (std::system(command.c_str()) != 0) std::abort();
    }
    return file;
}

void readAppInfo(benchmark::State& state, int version) {
    const std::optional<tolvane::steam::MappedFile> file = tolvane::steam::MappedFile::open(benchFile(version));
    if (!file) {
        state.SkipWithError("cannot map the bench file");
        return;
    }
    std::size_t apps = 0;
    for (auto _ : state) {
        const auto summaries = tolvane::steam::parseAppInfo(file->bytes());
        apps = summaries.size();
        benchmark::DoNotOptimize(summaries);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file->bytes().size()));
    state.counters["apps"] = static_cast<double>(apps);
    state.counters["MB"] = static_cast<double>(file->bytes().size()) / 1e6;
}

BENCHMARK_CAPTURE(readAppInfo, v29, 29)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(readAppInfo, v28, 28)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
