#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace tolvane::telemetry {

// Hands on a batch of a piece's values at a time, in log order.
using ValuesSink = std::function<void(std::span<const double> values)>;

// Takes the values of a log read in pieces by a few readers, one thread each. `open` runs once, on the calling
// thread, before any piece is read. Each reader reads one piece after another, in log order though not side by
// side: `sinkFor(piece, reader)` and the callback it gives run on the reader's thread as it reads the piece, and
// `readerDone(reader)` once it has read its last. So each piece's and each reader's values can be kept apart without
// locks, and readied on the readers' threads to be put together in log order once every piece is read.
class PiecedValues {
public:
    virtual void open(std::size_t pieces, std::size_t readers) = 0;
    virtual ValuesSink sinkFor(std::size_t piece, std::size_t reader) = 0;
    virtual void readerDone(std::size_t) {}

protected:
    ~PiecedValues() = default;
};

// Gathers the values a piece's reader finds and hands them to the sink a few hundred at a time, so that neither
// side pays a call through a function object for every value.
class ValueBatch {
public:
    explicit ValueBatch(ValuesSink sink) : sink_(std::move(sink)) {}

    void add(double value) {
        values_[size_++] = value;
        if (size_ == values_.size()) handOn();
    }

    // Hands on the values gathered since the last batch.
    void handOn() {
        if (size_ > 0) sink_(std::span<const double>(values_.data(), size_));
        size_ = 0;
    }

private:
    ValuesSink sink_;
    std::array<double, 512> values_;
    std::size_t size_ = 0;
};

// Reads one piece of a log, adding each value it finds to `values`; `index` numbers the pieces from 0.
using LogPieceReader = std::function<void(std::string_view piece, std::size_t index, ValueBatch& values)>;

// Cuts `log` into `pieces` pieces, each starting just after a line feed (which ends a line under every line-break
// rule the readers use: a CR LF pair ends at its LF), so every line lies whole inside one piece. The pieces are
// read by one reader a processor (at most one a piece): the first on the calling thread, which reads the first
// piece, the others on worker threads, each taking the next piece no reader has taken once it is done with one, so
// that a processor slowed by other work reads fewer. The call returns once all are read, with the first failure
// of a reader thrown again. 0 or 1 piece reads the whole log on the calling thread.
void readInPieces(std::string_view log, const LogPieceReader& readPiece, PiecedValues& values, std::size_t pieces);

// Runs `task(0)` to `task(tasks - 1)`: the first on the calling thread, the others on worker threads (on the calling
// thread when no thread is to be had). Returns once all have run, with the first failure, in task order, thrown
// again.
void runInParallel(std::size_t tasks, const std::function<void(std::size_t index)>& task);

// Runs `read` and hands what it gave `values` to `onValue` on the calling thread, in log order: the first piece's
// values as they are read, the others' once every piece is read.
void forEachValueInLogOrder(const std::function<void(PiecedValues& values)>& read,
                            const std::function<void(double)>& onValue);

// How many pieces a log of this size is read in: four for each processor the process may run on, each at least
// 2 MB, or one for a log under 8 MB, which one thread reads faster than threads start.
std::size_t piecesForLog(std::string_view log);

}  // namespace tolvane::telemetry
