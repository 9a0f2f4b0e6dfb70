// Backing up a 128 MiB save folder into the vault (the content digest, the dated snapshot and `Latest`), against
// `sha256sum` of the same files followed by `cp -r` of the tree. Each backup goes into a fresh game folder, so
// every run copies and digests everything; both sides run on a warm page cache and are measured by wall time. At
// the end the program prints the backup's time over the tools' (target at most 2x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/profile/SaveBackup.h"
#include "bench/WallTimeComparison.h"

namespace {

namespace fs = std::filesystem;
using tolvane::bench::run;

constexpr int kFiles = 16;
constexpr std::size_t kFileBytes = 8u * 1024 * 1024;  // 16 x 8 MiB = 128 MiB, the largest backup taken

// A save folder of 128 MiB in two levels, with bytes that differ from file to file.
struct SaveTree {
    fs::path root;
    fs::path saves;

    SaveTree() {
        std::string pattern = (fs::temp_directory_path() / "save-backup-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        saves = root / "Saves";
        std::string bytes(kFileBytes, '\0');
        for (int file = 0; file < kFiles; ++file) {
            std::uint32_t state = 0x9e3779b9u * static_cast<std::uint32_t>(file + 1);
            for (char& byte : bytes) {
                state = state * 1664525u + 1013904223u;
                byte = static_cast<char>(state >> 24);
            }
            const fs::path folder = saves / ("slot" + std::to_string(file % 4));
            fs::create_directories(folder);
            std::ofstream(folder / ("part" + std::to_string(file) + ".sav"), std::ios::binary) << bytes;
        }
    }
    ~SaveTree() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    std::vector<std::string> files() const {
        std::vector<std::string> paths;
        for (const auto& entry : fs::recursive_directory_iterator(saves)) {
            if (entry.is_regular_file()) paths.push_back(entry.path().string());
        }
        return paths;
    }
};

const SaveTree& tree() {
    static const SaveTree instance;
    return instance;
}

void warm(const SaveTree& t) {
    std::vector<std::string> args = {"cat"};
    for (const std::string& file : t.files()) args.push_back(file);
    run(args);
}

void BM_BackupSaveDirectory(benchmark::State& state) {
    const SaveTree& t = tree();
    warm(t);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path gameFolder = t.root / ("Vault" + std::to_string(round++)) / "Saves" / "Bench";
        state.ResumeTiming();
        const auto result = tolvane::app::gamer::backupSaveDirectory(
            {t.saves, "local:/games/bench.exe", "Bench", gameFolder, std::nullopt, std::chrono::system_clock::now()});
        if (!result || result->record.fileCount != kFiles) state.SkipWithError("the backup was abandoned");
        state.PauseTiming();
        fs::remove_all(gameFolder.parent_path().parent_path());
        state.ResumeTiming();
    }
}

void BM_Sha256sumAndCopy(benchmark::State& state) {
    const SaveTree& t = tree();
    warm(t);
    std::vector<std::string> digest = {"sha256sum"};
    for (const std::string& file : t.files()) digest.push_back(file);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path copy = t.root / ("Copy" + std::to_string(round++));
        state.ResumeTiming();
        if (!run(digest) || !run({"cp", "-r", t.saves.string(), copy.string()})) state.SkipWithError("a tool failed");
        state.PauseTiming();
        fs::remove_all(copy);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BackupSaveDirectory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Sha256sumAndCopy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return tolvane::bench::runAndCompare(argc, argv, "BM_BackupSaveDirectory", "backup", "BM_Sha256sumAndCopy",
                                         "sha256sum + cp -r", 2.0);
}
