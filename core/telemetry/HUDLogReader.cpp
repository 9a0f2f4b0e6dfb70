#include "core/telemetry/HUDLogReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "core/memory/HugePageAllocator.h"
#include "core/text/DecimalNumber.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::telemetry {
namespace {

constexpr double kShortestFrameMs = 0.5;
constexpr double kLongestFrameMs = 5000.0;

// Offset of the first line break at or after `from`, or the text's size.
std::size_t lineEnd(std::string_view text, std::size_t from, LineBreaks breaks) {
    const char* begin = text.data();
    const std::size_t size = text.size();
    if (breaks == LineBreaks::LineFeedOnly) {
        const void* found = std::memchr(begin + from, '\n', size - from);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - begin) : size;
    }
    for (std::size_t i = from; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(begin[i]);
        if (byte >= 0x0A && byte <= 0x0D) return i;
        if (byte == 0xC2 && i + 1 < size && static_cast<unsigned char>(begin[i + 1]) == 0x85) return i;
        if (byte == 0xE2 && i + 2 < size && static_cast<unsigned char>(begin[i + 1]) == 0x80) {
            const auto third = static_cast<unsigned char>(begin[i + 2]);
            if (third == 0xA8 || third == 0xA9) return i;
        }
    }
    return size;
}

bool needsTrim(std::string_view field) {
    const auto edgeIsPlain = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > ' ' && byte < 0x80;
    };
    return field.empty() || !edgeIsPlain(field.front()) || !edgeIsPlain(field.back());
}

void takeField(std::string_view field, const std::function<void(double)>& onFrameTime) {
    if (needsTrim(field)) field = text::trimUnicodeWhiteSpace(field);
    const auto value = text::parseDecimalDouble(field);
    if (value && std::isfinite(*value) && *value > kShortestFrameMs && *value < kLongestFrameMs) onFrameTime(*value);
}

void readPayload(std::string_view payload, const std::function<void(double)>& onFrameTime) {
    std::size_t fieldIndex = 0;
    std::size_t fieldStart = 0;
    std::string_view previousField;
    for (std::size_t i = 0;; ++i) {
        if (i < payload.size() && payload[i] != ',') continue;
        // Field k (odd, from 3) counts once field k + 1 is known to exist.
        if (fieldIndex >= 4 && fieldIndex % 2 == 0) takeField(previousField, onFrameTime);
        previousField = payload.substr(fieldStart, i - fieldStart);
        if (i == payload.size()) break;
        fieldStart = i + 1;
        ++fieldIndex;
    }
}

}  // namespace

namespace {

void readLog(std::string_view log, const HUDLogRules& rules, const std::function<void(double)>& onFrameTime) {
    // Skipping ahead by the marker's length keeps the search fast on the long lines that are not HUD lines.
    const std::boyer_moore_horspool_searcher searcher(kHUDMarker.begin(), kHUDMarker.end());
    std::size_t cursor = 0;
    while (cursor < log.size()) {
        const auto found = std::search(log.begin() + static_cast<std::ptrdiff_t>(cursor), log.end(), searcher);
        if (found == log.end()) break;
        const auto marker = static_cast<std::size_t>(found - log.begin());
        // Searching resumes at the end of the previous HUD line, so this is the first marker of its line.
        std::size_t payloadStart = marker + kHUDMarker.size();
        const std::size_t end = lineEnd(log, payloadStart, rules.lineBreaks);
        if (rules.marker == MarkerChoice::LastInLine) {
            const std::string_view line = log.substr(0, end);
            for (std::size_t next; (next = line.find(kHUDMarker, payloadStart)) != std::string_view::npos;) {
                payloadStart = next + kHUDMarker.size();
            }
        }
        readPayload(log.substr(payloadStart, end - payloadStart), onFrameTime);
        cursor = end;
    }
}

using FrameTimes = std::vector<double, memory::HugePageAllocator<double>>;

// Where the `index`-th of `pieces` pieces of the log begins: just after a line feed, which ends a line under
// both line-break rules (a CR LF pair ends at its LF), so every line lies whole inside one piece.
std::size_t pieceStart(std::string_view log, std::size_t index, std::size_t pieces) {
    if (index == 0) return 0;
    const std::size_t guess = log.size() / pieces * index;
    const std::size_t feed = log.find('\n', guess);
    return feed == std::string_view::npos ? log.size() : feed + 1;
}

}  // namespace

void forEachFrameTimeInPieces(std::string_view log, const HUDLogRules& rules,
                              const std::function<void(double)>& onFrameTime, std::size_t pieces) {
    if (pieces <= 1) {
        readLog(log, rules, onFrameTime);
        return;
    }
    std::vector<std::string_view> parts;
    for (std::size_t i = 0, begin = 0; i < pieces; ++i) {
        const std::size_t end = i + 1 == pieces ? log.size() : std::max(begin, pieceStart(log, i + 1, pieces));
        parts.push_back(log.substr(begin, end - begin));
        begin = end;
    }
    // Pieces after the first are read on worker threads into lists; the caller's callback runs only on this
    // thread, in log order: the first piece directly, then each list once its worker is done. The threads
    // join when `workers` goes out of scope, also when the callback throws.
    std::vector<FrameTimes> lists(parts.size());
    std::vector<std::exception_ptr> failures(parts.size());
    std::vector<std::jthread> workers;
    workers.reserve(parts.size());
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const auto readPiece = [&, i] {
            try {
                lists[i].reserve(parts[i].size() / 16);
                readLog(parts[i], rules, [&list = lists[i]](double ms) { list.push_back(ms); });
            } catch (...) {
                failures[i] = std::current_exception();  // handed to the caller's thread, as the serial read would
            }
        };
        try {
            workers.emplace_back(readPiece);
        } catch (const std::system_error&) {
            workers.emplace_back();  // no thread to be had: this piece is read here when its turn comes
        }
    }
    readLog(parts[0], rules, onFrameTime);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::jthread& worker = workers[i - 1];
        if (worker.joinable()) {
            worker.join();
            if (failures[i]) std::rethrow_exception(failures[i]);
            for (double ms : lists[i]) onFrameTime(ms);
            lists[i] = {};
        } else {
            readLog(parts[i], rules, onFrameTime);
        }
    }
}

void forEachFrameTime(std::string_view log, const HUDLogRules& rules, const std::function<void(double)>& onFrameTime) {
    // A piece of at least 16 MB per thread: shorter logs are read faster than threads start.
    constexpr std::size_t kShortestPiece = 16u << 20;
    const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    forEachFrameTimeInPieces(log, rules, onFrameTime, std::min(processors, log.size() / kShortestPiece));
}

}  // namespace tolvane::telemetry
