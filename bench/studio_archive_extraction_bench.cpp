// Unpacking a large tar (by default 2 GB in 50,000 files) through the importer's extraction (a fresh hidden
// folder, the guard sampling the tool's group, the safety pass, the move into place) beside bare
// `bsdtar -xf` of the same archive, one run each. TOLVANE_BENCH_TAR_MB and TOLVANE_BENCH_TAR_FILES make the
// fixture smaller on a busy machine; TOLVANE_BENCH_DIR puts it on another disk.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/import/ArchiveExtraction.h"
#include "app/platform/process/BoundedProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace tolvane::app;

std::uint64_t setting(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    std::uint64_t value = 0;
    if (text == nullptr) return fallback;
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return error == std::errc() && value > 0 ? value : fallback;
}

struct Fixture {
    fs::path folder;
    fs::path archive;

    Fixture() {
        const char* base = std::getenv("TOLVANE_BENCH_DIR");
        folder = fs::path(base != nullptr ? base : fs::temp_directory_path().string()) / "tolvane-tar-bench";
        fs::remove_all(folder);
        fs::create_directories(folder / "src");
        const std::uint64_t files = setting("TOLVANE_BENCH_TAR_FILES", 50000);
        const std::uint64_t bytes = setting("TOLVANE_BENCH_TAR_MB", 2048) << 20;
        const std::string block(bytes / files, 'g');
        for (std::uint64_t i = 0; i < files; ++i) {
            const fs::path dir = folder / "src" / ("d" + std::to_string(i / 500));
            if (i % 500 == 0) fs::create_directories(dir);
            std::ofstream(dir / ("f" + std::to_string(i) + ".bin"), std::ios::binary) << block << i;
        }
        archive = folder / "fixture.tar";
        platform::BoundedRun pack;
        pack.executable = "/usr/bin/bsdtar";
        pack.arguments = {"-cf", archive.string(), "-C", (folder / "src").string(), "."};
        pack.timeoutSeconds = 3600;
        platform::runBoundedProcess(pack);
        fs::remove_all(folder / "src");
    }
    ~Fixture() { fs::remove_all(folder); }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// An empty destination, with the disk done writing what came before, so neither run pays for the other.
fs::path freshDestination() {
    const fs::path out = fixture().folder / "out";
    fs::remove_all(out);
    fs::create_directories(out);
    platform::BoundedRun sync;
    sync.executable = "/usr/bin/sync";
    sync.timeoutSeconds = 600;
    platform::runBoundedProcess(sync);
    return out;
}

void BM_BareBsdtar(benchmark::State& state) {
    for (auto _ : state) {
        const fs::path out = freshDestination();
        const auto started = std::chrono::steady_clock::now();
        platform::BoundedRun run;
        run.executable = "/usr/bin/bsdtar";
        run.arguments = {"-xf", fixture().archive.string(), "-C", out.string()};
        run.timeoutSeconds = 3600;
        if (platform::runBoundedProcess(run).exitCode != 0) state.SkipWithError("bsdtar failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    state.counters["archive_MB"] = static_cast<double>(fs::file_size(fixture().archive)) / (1 << 20);
}

void BM_ExtractArchiveContents(benchmark::State& state) {
    for (auto _ : state) {
        const fs::path out = freshDestination();
        const auto started = std::chrono::steady_clock::now();
        if (importer::extractArchiveContents(fixture().archive, out, importer::DetectedArchiveFormat::tar)) {
            state.SkipWithError("extraction failed");
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
}

}  // namespace

BENCHMARK(BM_BareBsdtar)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ExtractArchiveContents)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
