// Loading a list of 10,000 imported games (decoded entry by entry into records) beside parsing the same file
// as a bare JSON document, in the same run so the two figures compare.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/files/StateFiles.h"
#include "app/import/ImportedGamesFile.h"
#include "core/json/JsonReader.h"
#include "core/model/DateForm.h"

namespace {

namespace statefiles = tolvane::app::statefiles;
using tolvane::app::importer::ImportedGame;
using tolvane::app::importer::ImportedGameKind;

// Both the number of records written to the list and the count BM_LoadImportedGames demands back,
// so the two stay in step when it changes.
constexpr int kGames = 10000;

// Binary mode keeps the text byte for byte as on disk. A file that cannot be opened yields an
// empty string, not an exception.
std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The list file, written once into a folder of its own.
const std::filesystem::path& fixture() {
    // The static's initialiser runs on the first call only, so repeated runs and both benchmarks
    // share one file.
    static const std::filesystem::path file = [] {
        const auto folder = std::filesystem::temp_directory_path() / "tolvane-imported-games-bench";
        std::vector<ImportedGame> games;
        games.reserve(kGames);
        for (int i = 0; i < kGames; ++i) {
            ImportedGame game;
            game.title = "Game number " + std::to_string(i);
            // Every third game, from 0 on, is a console game: 3,334 of the 10,000, which also
            // carry the two console system fields.
            game.kind = i % 3 == 0 ? ImportedGameKind::consoleGame : ImportedGameKind::windowsGame;
            game.sourceExtension = i % 3 == 0 ? "nes" : "exe";
            // A hundred games share a collection folder: game 1234 lies in "Collection 12".
            game.targetPath =
                "/home/player/Games/Collection " + std::to_string(i / 100) + "/game" + std::to_string(i) + ".exe";
            game.workingDirectory = "/home/player/Games/Collection " + std::to_string(i / 100);
            game.notes = "Linked in place \u00B7 game" + std::to_string(i) + ".exe";
            game.addedAt = *tolvane::model::parseIso8601("2025-03-14T09:26:53Z");
            if (i % 3 == 0) {
                game.consoleSystemID = "nes";
                game.consoleSystemName = "Nintendo Entertainment System (NES)";
            }
            games.push_back(std::move(game));
        }
        statefiles::writeFile(folder / statefiles::kImportedGamesFile, statefiles::encodeImportedGames(games));
        return folder / statefiles::kImportedGamesFile;
    }();
    return file;
}

void BM_BareJsonParseOfTheList(benchmark::State& state) {
    // Read ahead of the loop for the size counter, which also gets the list built before the clock
    // runs.
    const std::string text = readWhole(fixture());
    for (auto _ : state) {
        // The file is read again in each iteration because loadImportedGames starts from a path
        // too; parsing text already in memory would leave the reading out of this side.
        const std::string read = readWhole(fixture());
        benchmark::DoNotOptimize(tolvane::json::parse_json(read));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_LoadImportedGames(benchmark::State& state) {
    for (auto _ : state) {
        const auto games = statefiles::loadImportedGames(fixture());
        // A list that came back short would have been timed for less work, so the run reports an
        // error instead of a figure.
        if (games.size() != kGames) state.SkipWithError("the list did not load whole");
        benchmark::DoNotOptimize(games);
    }
}

}  // namespace

BENCHMARK(BM_BareJsonParseOfTheList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadImportedGames)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
