#include "core/telemetry/LogPieces.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "core/host/SystemFacts.h"
#include "core/memory/HugePageAllocator.h"

namespace tolvane::telemetry {
namespace {

using Values = std::vector<double, memory::HugePageAllocator<double>>;

// A piece's values, on a cache line of its own: each list's end moves on every value, on its piece's thread.
struct alignas(64) PieceValues {
    Values values;
};

// A processor this process may not run on would only make another one read two readers' pieces.
std::size_t usableProcessors() {
    return static_cast<std::size_t>(
        host::availableParallelism().value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))));
}

// Where the `index`-th of `pieces` pieces of the log begins.
std::size_t pieceStart(std::string_view log, std::size_t index, std::size_t pieces) {
    if (index == 0) return 0;
    const std::size_t guess = log.size() / pieces * index;
    const std::size_t feed = log.find('\n', guess);
    return feed == std::string_view::npos ? log.size() : feed + 1;
}

class ValuesInLogOrder final : public PiecedValues {
public:
    explicit ValuesInLogOrder(const std::function<void(double)>& onValue) : onValue_(onValue) {}

    void open(std::size_t pieces, std::size_t) override { lists_.assign(pieces, {}); }

    ValuesSink sinkFor(std::size_t index, std::size_t) override {
        // The first piece is read on the calling thread, so its values need not wait.
        if (index == 0) {
            return [this](std::span<const double> values) {
                for (double value : values) onValue_(value);
            };
        }
        return [&list = lists_[index].values](std::span<const double> values) {
            list.insert(list.end(), values.begin(), values.end());
        };
    }

    void handOnTheRest() {
        for (std::size_t i = 1; i < lists_.size(); ++i) {
            for (double value : lists_[i].values) onValue_(value);
            lists_[i].values = {};
        }
    }

private:
    const std::function<void(double)>& onValue_;
    std::vector<PieceValues> lists_;
};

}  // namespace

void runInParallel(std::size_t tasks, const std::function<void(std::size_t index)>& task) {
    if (tasks == 0) return;
    std::vector<std::exception_ptr> failures(tasks);
    {
        // The threads join when `workers` goes out of scope, also when the first task throws.
        std::vector<std::jthread> workers;
        workers.reserve(tasks);
        std::vector<std::size_t> runHere;
        for (std::size_t i = 1; i < tasks; ++i) {
            try {
                workers.emplace_back([&, i] {
                    try {
                        task(i);
                    } catch (...) {
                        failures[i] = std::current_exception();  // thrown again on the calling thread
                    }
                });
            } catch (const std::system_error&) {
                runHere.push_back(i);  // no thread to be had: this task runs on the calling thread
            }
        }
        task(0);
        for (std::size_t i : runHere) task(i);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

void readInPieces(std::string_view log, const LogPieceReader& readPiece, PiecedValues& values, std::size_t pieces) {
    pieces = std::max<std::size_t>(pieces, 1);
    std::vector<std::string_view> parts;
    for (std::size_t i = 0, begin = 0; i < pieces; ++i) {
        const std::size_t end = i + 1 == pieces ? log.size() : std::max(begin, pieceStart(log, i + 1, pieces));
        parts.push_back(log.substr(begin, end - begin));
        begin = end;
    }
    const std::size_t readers = std::min(parts.size(), usableProcessors());
    values.open(parts.size(), readers);
    // Each reader begins with the piece of its own number, so the calling thread reads the first piece.
    std::atomic<std::size_t> untaken{readers};
    runInParallel(readers, [&](std::size_t reader) {
        for (std::size_t piece = reader; piece < parts.size(); piece = untaken.fetch_add(1)) {
            ValueBatch batch(values.sinkFor(piece, reader));
            readPiece(parts[piece], piece, batch);
            batch.handOn();
        }
        values.readerDone(reader);
    });
}

void forEachValueInLogOrder(const std::function<void(PiecedValues& values)>& read,
                            const std::function<void(double)>& onValue) {
    ValuesInLogOrder values(onValue);
    read(values);
    values.handOnTheRest();
}

std::size_t piecesForLog(std::string_view log) {
    constexpr std::size_t kShortestLogInPieces = 8u << 20;
    constexpr std::size_t kShortestPiece = 2u << 20;
    constexpr std::size_t kPiecesAProcessor = 4;
    if (log.size() < kShortestLogInPieces) return 1;
    return std::min(usableProcessors() * kPiecesAProcessor, log.size() / kShortestPiece);
}

}  // namespace tolvane::telemetry
