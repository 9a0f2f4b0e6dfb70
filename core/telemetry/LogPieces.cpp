#include "core/telemetry/LogPieces.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "core/memory/HugePageAllocator.h"

namespace tolvane::telemetry {
namespace {

using Values = std::vector<double, memory::HugePageAllocator<double>>;

// Where the `index`-th of `pieces` pieces of the log begins.
std::size_t pieceStart(std::string_view log, std::size_t index, std::size_t pieces) {
    if (index == 0) return 0;
    const std::size_t guess = log.size() / pieces * index;
    const std::size_t feed = log.find('\n', guess);
    return feed == std::string_view::npos ? log.size() : feed + 1;
}

}  // namespace

void forEachValueInPieces(std::string_view log, const LogPieceReader& readPiece,
                          const std::function<void(double)>& onValue, std::size_t pieces) {
    if (pieces <= 1) {
        readPiece(log, 0, onValue);
        return;
    }
    std::vector<std::string_view> parts;
    for (std::size_t i = 0, begin = 0; i < pieces; ++i) {
        const std::size_t end = i + 1 == pieces ? log.size() : std::max(begin, pieceStart(log, i + 1, pieces));
        parts.push_back(log.substr(begin, end - begin));
        begin = end;
    }
    // The threads join when `workers` goes out of scope, also when the callback throws.
    std::vector<Values> lists(parts.size());
    std::vector<std::exception_ptr> failures(parts.size());
    std::vector<std::jthread> workers;
    workers.reserve(parts.size());
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const auto readInto = [&, i] {
            try {
                lists[i].reserve(parts[i].size() / 16);
                readPiece(parts[i], i, [&list = lists[i]](double value) { list.push_back(value); });
            } catch (...) {
                failures[i] = std::current_exception();  // handed to the caller's thread, as the serial read would
            }
        };
        try {
            workers.emplace_back(readInto);
        } catch (const std::system_error&) {
            workers.emplace_back();  // no thread to be had: this piece is read here when its turn comes
        }
    }
    readPiece(parts[0], 0, onValue);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::jthread& worker = workers[i - 1];
        if (worker.joinable()) {
            worker.join();
            if (failures[i]) std::rethrow_exception(failures[i]);
            for (double value : lists[i]) onValue(value);
            lists[i] = {};
        } else {
            readPiece(parts[i], i, onValue);
        }
    }
}

std::size_t piecesForLog(std::string_view log) {
    constexpr std::size_t kShortestPiece = 16u << 20;
    const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    return std::min(processors, log.size() / kShortestPiece);
}

}  // namespace tolvane::telemetry
