// Typing a search into the library page's model over 10,000 Steam games, keystroke by keystroke, beside the
// plain way (every field lower-cased again at every test), in the same run so the two figures compare. An
// iteration is one keystroke of a ten-letter query typed and then erased, ending when the list has announced
// its rows.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/library/LibrarySearch.h"
#include "app/librarypage/LibraryModel.h"
#include "app/shell/LibraryPageInputs.h"
#include "app/store/TolvaneStore.h"
#include "bench/BareStore.h"
#include "bench/StudioBenchmarkMain.h"

namespace {

using namespace tolvane::app;

// Bytes allocated while counting is on.
std::atomic<bool> counting{false};
// A running sum of the sizes asked for, from which frees subtract nothing: it measures allocation
// traffic, not memory held. Each benchmark sets it to zero before its loop.
std::atomic<std::size_t> allocated{0};

constexpr std::string_view kQuery = "shadowrunn";

std::vector<SteamGame> syntheticGames(int count) {
    // The first word changes with every game and the second after every eight, giving 64 pairs
    // before they repeat; the number at the end keeps each name unique.
    static constexpr std::array<const char*, 8> first = {"Shadow",       "Iron",   "Crimson", "Silent",
                                                         "Shadowrunner", "Hollow", "Star",    "Echo"};
    static constexpr std::array<const char*, 8> second = {"Legends", "Valley", "Protocol", "Runner",
                                                          "Kingdom", "Drift",  "Odyssey",  "Frontier"};
    std::vector<SteamGame> games;
    games.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SteamGame game;
        // Identifiers run from 100000 to 169993 for 10,000 games. They are digits only, so no
        // letter of the query matches them.
        game.appID = static_cast<std::uint32_t>(100000 + i * 7);
        game.name = QString::fromLatin1(first[static_cast<std::size_t>(i) % first.size()]) + QLatin1Char(' ') +
                    QString::fromLatin1(second[static_cast<std::size_t>(i / 8) % second.size()]) + QStringLiteral(" ") +
                    QString::number(i);
        game.installDir = game.name;
        // Without its spaces the folder can match where the name does not: game 24 is "Shadow
        // Runner 24", which lacks "shadowrunn", but its folder "ShadowRunner24" contains it when
        // case is ignored.
        game.installDir.remove(QLatin1Char(' '));
        // The "s" in this text makes every game match the first keystroke; "sh" then leaves only
        // the Shadow and Shadowrunner games, 2,500 of 10,000.
        game.sourceEngine = QStringLiteral("CrossOver");
        game.installState = tolvane::steam::InstallState::Installed;
        games.push_back(std::move(game));
    }
    return games;
}

// The twenty texts of one pass: the query typed letter by letter, then erased.
std::vector<QString> keystrokes() {
    std::vector<QString> texts;
    for (std::size_t length = 1; length <= kQuery.size(); ++length) {
        // The length is passed along because a piece of a string_view has no terminator of its
        // own.
        texts.push_back(QString::fromLatin1(kQuery.substr(0, length).data(), static_cast<qsizetype>(length)));
    }
    // The test looks at the length before lowering it, so the body sees 9 down to 0 and the
    // unsigned value never wraps inside it. The pass therefore ends on the empty text, which
    // matches every game.
    for (std::size_t length = kQuery.size(); length-- > 0;) {
        texts.push_back(QString::fromLatin1(kQuery.substr(0, length).data(), static_cast<qsizetype>(length)));
    }
    return texts;
}

struct Workspace : tolvane::bench::BareStore {
    Workspace() : BareStore("tolvane-library-search-bench") {}
};

void BM_LibrarySearchKeystroke(benchmark::State& state) {
    Workspace workspace;
    // The games are stored and the model is built before the loop, so the keystroke times leave
    // out the setup.
    workspace.store->steamLibrary()->setGames(syntheticGames(static_cast<int>(state.range(0))));
    LibraryModel model(libraryInputs(*workspace.store), LibraryFilter::all);
    const std::vector<QString> texts = keystrokes();
    const std::vector<SteamGame>& games = workspace.store->steamLibrary()->games();

    double slowest = 0;
    std::size_t keys = 0;
    allocated = 0;
    for (auto _ : state) {
        // The key count carries on through the passes: key 0 types "s", key 19 clears the text and
        // key 20 types "s" again.
        const QString& text = texts[keys % texts.size()];
        counting = true;
        const auto start = std::chrono::steady_clock::now();
        workspace.store->setSearchQuery(text);
        // Asking for the count inside the clock also charges the keystroke for any work the model
        // leaves until its rows are wanted.
        benchmark::DoNotOptimize(model.games()->count());
        const auto end = std::chrono::steady_clock::now();
        counting = false;
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(end - start).count());
        ++keys;
    }
    // The list holds exactly the games the last keystroke matches.
    const QString last = texts[(keys + texts.size() - 1) % texts.size()];
    // Counted afresh from the games' own fields, not from the model's folded texts, so it checks
    // the list independently. The index above adds the number of texts before taking one away,
    // which keeps the unsigned sum from wrapping: after 20 keys it is 39 % 20 = 19, the empty
    // text.
    const auto matching = std::count_if(games.begin(), games.end(), [&last](const SteamGame& game) {
        return game.name.contains(last, Qt::CaseInsensitive) || game.installDir.contains(last, Qt::CaseInsensitive) ||
               game.sourceEngine.contains(last, Qt::CaseInsensitive) || QString::number(game.appID).contains(last);
    });
    if (model.games()->count() != matching) state.SkipWithError("the list does not hold the matching games");
    std::size_t indexBytes = 0;
    for (const QString& folded : model.games()->foldedFields()) {
        // Capacity, not length, is counted, so spare room the texts hold is included.
        indexBytes += sizeof(QString) + static_cast<std::size_t>(folded.capacity()) * sizeof(QChar) + 16;
    }
    state.counters["max_keystroke_ms"] = slowest;
    state.counters["keystroke_alloc_bytes"] = static_cast<double>(allocated) / static_cast<double>(keys);
    state.counters["index_bytes_per_game"] = static_cast<double>(indexBytes) / static_cast<double>(state.range(0));
}

// The same keystrokes over the same games, each test lower-casing its fields anew.
void BM_LinearSearchBaseline(benchmark::State& state) {
    const std::vector<SteamGame> games = syntheticGames(static_cast<int>(state.range(0)));
    const std::vector<QString> texts = keystrokes();
    // Kept across keystrokes, since clear() leaves the capacity in place. The first text matches
    // all the games, so the list reaches its full size on the first keystroke and later ones
    // allocate nothing for it.
    std::vector<int> rows;
    double slowest = 0;
    std::size_t keys = 0;
    allocated = 0;
    for (auto _ : state) {
        const QString& text = texts[keys % texts.size()];
        counting = true;
        const auto start = std::chrono::steady_clock::now();
        const QString query = text.trimmed().toLower();
        rows.clear();
        for (int row = 0; row < static_cast<int>(games.size()); ++row) {
            const SteamGame& game = games[static_cast<std::size_t>(row)];
            // The tests stop at the first match, so a game that matches nothing costs three
            // lower-cased copies and a number turned to text, while an empty query accepts each
            // row without making any.
            if (query.isEmpty() || game.name.toLower().contains(query) || QString::number(game.appID).contains(query) ||
                game.sourceEngine.toLower().contains(query) || game.installDir.toLower().contains(query)) {
                rows.push_back(row);
            }
        }
        benchmark::DoNotOptimize(rows.size());
        const auto end = std::chrono::steady_clock::now();
        counting = false;
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(end - start).count());
        ++keys;
    }
    state.counters["max_keystroke_ms"] = slowest;
    state.counters["keystroke_alloc_bytes"] = static_cast<double>(allocated) / static_cast<double>(keys);
}

}  // namespace

// Every allocation counts, C++'s and Qt's (whose texts and arrays take their memory from malloc and realloc):
// this program's malloc stands in for the C library's in every library it loads.
extern "C" {
// The C library's own entry points under their glibc names. The replacements below must call
// these, as calling malloc or realloc there would recurse without end.
void* __libc_malloc(std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

// May be called before main, while other statics are still being built; the two atomics have
// constant initialisers and so are ready by then.
void* malloc(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocated.fetch_add(size, std::memory_order_relaxed);
    return __libc_malloc(size);
}

// Adds the whole new size, even if the block grows in place: 100 bytes grown to 200 count as 300
// in all.
void* realloc(void* block, std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocated.fetch_add(size, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}
}

// Goes through the malloc above and is counted there, once. A size of zero becomes one because
// malloc(0) may return null, which would be taken for a failure here.
void* operator new(std::size_t size) {
    if (void* block = malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

// Both benchmarks get the same count through state.range(0), and so the same generated games; give
// them equal values or the figures no longer compare.
BENCHMARK(BM_LibrarySearchKeystroke)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearSearchBaseline)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return tolvane::bench::runStudioBenchmarks<QCoreApplication>(argc, argv); }
