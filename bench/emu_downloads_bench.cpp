// The download catalogue document, which the consoles page asks for each time it shows the catalogue: with
// nothing installed, and with every catalogued core and engine installed (each installed size is measured
// anew on every call). The registry's own catalogue document is the baseline.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "emu/downloads/DownloadCatalog.h"

namespace {

namespace fs = std::filesystem;
using zentaris::registry::CoreRegistry;

// Builds a registry over one cores folder and one engines folder, with the middle folder list left
// empty. The probe passed in answers from the file name alone and never opens the file, which is
// what lets filler files stand in for real cores: a file `abc.so` is reported as `abc`, version
// 1.0.0.
CoreRegistry registry_in(const fs::path& cores, const fs::path& engines) {
    return CoreRegistry::build({{cores}, {}, {engines}}, [](const fs::path& file) {
        zentaris::libretro::LibretroProbeInfo info;
        info.name = file.stem().string();
        info.version = std::string("1.0.0");
        return std::optional(info);
    });
}

// Owns a temporary tree with a file for each catalogue entry that isn't built in. The benchmarks
// declare it before their registry, so the files exist when the registry is built and go only
// after it is destroyed.
struct Installed {
    fs::path root;
    zentaris::downloads::InstallFolders folders;

    Installed() {
        std::string pattern = (fs::temp_directory_path() / "emu-downloads-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs a writable string.
        root = mkdtemp(pattern.data());
        fs::create_directories(root / "Cores");
        fs::create_directories(root / "Engines");
        folders = {(root / "Cores").string(), (root / "Engines").string()};
        // `none` is never created, so this registry has no files to find; the catalogue built from
        // it serves only as the list of what to write.
        const auto empty = registry_in(root / "none", root / "none");
        for (const auto& entry : zentaris::downloads::build_download_catalog(empty, folders)) {
            if (entry.download_kind == "builtin") continue;
            const auto file = fs::path(entry.install_target_dir) / entry.dest_filename;
            // The temporary stream closes at the end of this statement, so all 1,048,576 bytes are
            // written out before the permissions change.
            std::ofstream(file, std::ios::binary) << std::string(1 << 20, 'x');
            fs::permissions(file, fs::perms::owner_all);
        }
    }
    ~Installed() { fs::remove_all(root); }
};

void BM_DownloadCatalogNothingInstalled(benchmark::State& state) {
    const Installed installed;
    // Built before the loop, so its cost stays out of the timing.
    const auto registry = registry_in(installed.root / "none", installed.root / "none");
    for (auto _ : state)
        benchmark::DoNotOptimize(zentaris::downloads::download_catalog_json(registry, installed.folders));
}
BENCHMARK(BM_DownloadCatalogNothingInstalled);

void BM_DownloadCatalogEverythingInstalled(benchmark::State& state) {
    const Installed installed;
    const auto registry = registry_in(installed.root / "Cores", installed.root / "Engines");
    for (auto _ : state)
        benchmark::DoNotOptimize(zentaris::downloads::download_catalog_json(registry, installed.folders));
}
BENCHMARK(BM_DownloadCatalogEverythingInstalled);

void BM_RegistryCatalogueBaseline(benchmark::State& state) {
    const Installed installed;
    // The same filled folders as the benchmark above, so the two times can be compared directly.
    const auto registry = registry_in(installed.root / "Cores", installed.root / "Engines");
    for (auto _ : state) benchmark::DoNotOptimize(registry.catalog_json());
}
BENCHMARK(BM_RegistryCatalogueBaseline);

}  // namespace

BENCHMARK_MAIN();
