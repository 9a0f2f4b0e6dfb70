// Reading and writing throughput of the JSON module on a 5 MB document of mixed values: objects of games
// with names (some non-ASCII and escaped), integers, fractions, booleans, nulls and nested arrays.
//
// `json_bench --write-document=PATH` writes the document to PATH and exits, so other readers and writers can
// be timed on the same bytes (bench/json_vs_python.sh).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "core/json/JsonReader.h"
#include "core/json/JsonValue.h"

namespace {

using tolvane::json::JsonValue;

JsonValue makeGame(std::uint32_t index) {
    JsonValue samples = JsonValue::array();
    for (std::uint32_t i = 0; i < 8; ++i) samples.push(static_cast<double>(index % 97) * 0.37 + i * 1.25);
    JsonValue tags = JsonValue::array();
    tags.push("action").push("co-op").push(index % 3 == 0 ? JsonValue(nullptr) : JsonValue("caf\xC3\xA9 \"quoted\""));
    JsonValue game = JsonValue::object();
    game.add("appID", index * 17 + 10)
        .add("name", "Game number " + std::to_string(index) + " \xE2\x80\x94 Edition/Deluxe\t")
        .add("installDir", "C:\\Games\\Title " + std::to_string(index))
        .add("sizeOnDisk", static_cast<std::uint64_t>(index) * 1'073'741'824ULL)
        .add("isInstalled", index % 2 == 0)
        .add("psi", static_cast<double>(index) / 7.0)
        .add("samples", samples)
        .add("tags", tags);
    return game;
}

const std::string& document() {
    static const std::string text = [] {
        JsonValue games = JsonValue::array();
        std::string written;
        for (std::uint32_t i = 0; written.size() < 5'000'000; ++i) {
            games.push(makeGame(i));
            if (i % 1000 == 999) written = games.to_json_string();
        }
        JsonValue root = JsonValue::object();
        root.add("version", 1).add("games", games);
        return root.to_json_string();
    }();
    return text;
}

void BM_ParseDocument(benchmark::State& state) {
    const std::string& text = document();
    std::size_t games = 0;
    for (auto _ : state) {
        auto result = tolvane::json::parse_json(text);
        benchmark::DoNotOptimize(result);
        games = result.ok() && result.value->get("games") ? result.value->get("games")->as_array()->size() : 0;
    }
    if (games == 0) state.SkipWithError("the document did not parse");
    state.counters["games"] = static_cast<double>(games);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);

void BM_WriteDocument(benchmark::State& state) {
    const JsonValue value = *tolvane::json::parse_json(document()).value;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = value.to_json_string();
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    // The document was written by this writer, so writing its value again gives the same bytes.
    if (value.to_json_string() != document()) state.SkipWithError("the write differs from the document");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kWriteFlag = "--write-document=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kWriteFlag, std::strlen(kWriteFlag)) == 0) {
            std::ofstream out(argv[i] + std::strlen(kWriteFlag), std::ios::binary);
            out << document();
            return out ? 0 : 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
