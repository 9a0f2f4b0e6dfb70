/*
 * Turns the HUD lines of a log into frame times. Each piece of the log goes through readLog, which
 * searches for the marker, finds where that line ends and passes the payload between them to
 * readPayload. Fields that parse and pass isFrameTimeSample land in the piece's own ValueBatch.
 * These functions keep no state between calls and only read the log and the rules, so several
 * pieces can be read at once.
 */
#include "core/telemetry/HUDLogReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "core/telemetry/LogPieces.h"
#include "core/text/DecimalNumber.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::telemetry {
namespace {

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
        // LF, VT, FF and CR are the consecutive bytes 0x0A to 0x0D. A CR LF pair ends the line at
        // its CR; the LF left over holds no marker, so the next search passes over it.
        if (byte >= 0x0A && byte <= 0x0D) return i;
        // The multi-byte breaks are matched as UTF-8: C2 85, E2 80 A8 and E2 80 A9. The size
        // checks keep a sequence cut off at the end of the text from being read past it.
        if (byte == 0xC2 && i + 1 < size && static_cast<unsigned char>(begin[i + 1]) == 0x85) return i;
        if (byte == 0xE2 && i + 2 < size && static_cast<unsigned char>(begin[i + 1]) == 0x80) {
            const auto third = static_cast<unsigned char>(begin[i + 2]);
            if (third == 0xA8 || third == 0xA9) return i;
        }
    }
    return size;
}

// A cheap test that spares most plain numbers the Unicode trim. Any edge byte from 0x80 up may
// belong to a multi-byte space, so it counts as needing one; the empty check must come first, as
// front() and back() need a character.
bool needsTrim(std::string_view field) {
    const auto edgeIsPlain = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > ' ' && byte < 0x80;
    };
    return field.empty() || !edgeIsPlain(field.front()) || !edgeIsPlain(field.back());
}

void takeField(std::string_view field, ValueBatch& frameTimes) {
    if (needsTrim(field)) field = text::trimUnicodeWhiteSpace(field);
    const auto value = text::parseDecimalDouble(field);
    if (value && isFrameTimeSample(*value)) frameTimes.add(*value);
}

void readPayload(std::string_view payload, ValueBatch& frameTimes) {
    std::size_t fieldIndex = 0;
    std::size_t fieldStart = 0;
    std::string_view previousField;
    for (std::size_t i = 0;; ++i) {
        // The pass at i == payload.size() closes the last field, which has no comma after it. With
        // "1,2,3,16.6,0,16.7", closing field 4 takes 16.6, while 16.7 is field 5 with nothing
        // after it and is dropped; a trailing comma would add an empty field 6 and so take it.
        if (i < payload.size() && payload[i] != ',') continue;
        // Field k (odd, from 3) counts once field k + 1 is known to exist.
        if (fieldIndex >= 4 && fieldIndex % 2 == 0) takeField(previousField, frameTimes);
        previousField = payload.substr(fieldStart, i - fieldStart);
        if (i == payload.size()) break;
        fieldStart = i + 1;
        ++fieldIndex;
    }
}

}  // namespace

bool isFrameTimeSample(double ms) {
    constexpr double kShortestFrameMs = 0.5;
    constexpr double kLongestFrameMs = 5000.0;
    return std::isfinite(ms) && ms > kShortestFrameMs && ms < kLongestFrameMs;
}

namespace {

void readLog(std::string_view log, const HUDLogRules& rules, ValueBatch& frameTimes) {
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
            // Cut from the log's start, not the line's, so offsets found in it are also offsets
            // into the log.
            const std::string_view line = log.substr(0, end);
            for (std::size_t next; (next = line.find(kHUDMarker, payloadStart)) != std::string_view::npos;) {
                payloadStart = next + kHUDMarker.size();
            }
        }
        readPayload(log.substr(payloadStart, end - payloadStart), frameTimes);
        // The end is never before the payload's start, so the cursor always moves past the marker
        // and the loop finishes.
        cursor = end;
    }
}

}  // namespace

void readFrameTimes(std::string_view log, const HUDLogRules& rules, PiecedValues& samples, std::size_t pieces) {
    readInPieces(
        log,
        [&rules](std::string_view piece, std::size_t, ValueBatch& frameTimes) { readLog(piece, rules, frameTimes); },
        samples, pieces);
}

void forEachFrameTimeInPieces(std::string_view log, const HUDLogRules& rules,
                              const std::function<void(double)>& onFrameTime, std::size_t pieces) {
    forEachValueInLogOrder([&](PiecedValues& samples) { readFrameTimes(log, rules, samples, pieces); }, onFrameTime);
}

void forEachFrameTime(std::string_view log, const HUDLogRules& rules, const std::function<void(double)>& onFrameTime) {
    forEachFrameTimeInPieces(log, rules, onFrameTime, piecesForLog(log));
}

}  // namespace tolvane::telemetry
