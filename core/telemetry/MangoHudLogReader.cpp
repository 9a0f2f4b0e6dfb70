#include "core/telemetry/MangoHudLogReader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "core/telemetry/HUDLogReader.h"
#include "core/telemetry/LogPieces.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::telemetry {
namespace {

constexpr std::string_view kFrameRateColumn = "fps";
constexpr std::string_view kFrameTimeColumn = "frametime";

std::string_view trimmed(std::string_view field) {
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t' || field.back() == '\r')) {
        field.remove_suffix(1);
    }
    return field;
}

// Calls `visit(line)` for every line of `text`, a carriage return before the line feed cut off.
template <typename Visit>
void forEachLine(std::string_view text, Visit&& visit) {
    std::size_t start = 0;
    while (start < text.size()) {
        const void* feed = std::memchr(text.data() + start, '\n', text.size() - start);
        const std::size_t end =
            feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - text.data()) : text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!visit(line, end)) return;
        start = end + 1;
    }
}

struct Columns {
    std::size_t count = 0;
    std::size_t frameRate = 0;
    std::size_t frameTime = 0;
};

std::optional<Columns> headerColumns(std::string_view line) {
    std::optional<std::size_t> frameRate;
    std::optional<std::size_t> frameTime;
    std::size_t index = 0;
    for (std::size_t start = 0;; ++index) {
        const std::size_t comma = line.find(',', start);
        const std::string_view name =
            trimmed(line.substr(start, comma == std::string_view::npos ? line.npos : comma - start));
        if (name == kFrameRateColumn && !frameRate) frameRate = index;
        if (name == kFrameTimeColumn && !frameTime) frameTime = index;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (!frameRate || !frameTime) return std::nullopt;
    return Columns{index + 1, *frameRate, *frameTime};
}

struct RowFigures {
    double frameRate;
    double frameTime;
};

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kLow7 = kOnes * 0x7F;

// The top bit of each byte of `word` that is `byte`, and no other bit: exact, with no carry from one byte into the
// next.
std::uint64_t bytesEqualTo(std::uint64_t word, char byte) {
    const std::uint64_t differs = word ^ (kOnes * static_cast<unsigned char>(byte));
    return ~((((differs & kLow7) + kLow7) | differs) | kLow7);
}

// How many bytes a mask of `bytesEqualTo` marks, summed into the top byte by the multiplication (the processors
// this is built for need not have a population count instruction).
std::size_t markedBytes(std::uint64_t mask) { return static_cast<std::size_t>(((mask >> 7) * kOnes) >> 56); }

// The commas in `text`, eight bytes at a time: a row holds a dozen fields, of which two are read.
std::size_t commasIn(std::string_view text) {
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        count += markedBytes(bytesEqualTo(word, ','));
    }
    for (; i < text.size(); ++i) count += text[i] == ',' ? 1 : 0;
    return count;
}

// The commas from `from` up to the end of its line, and where the line ends (its line feed, or `end`).
struct LineRest {
    std::size_t commas;
    const char* lineEnd;
};

LineRest restOfLine(const char* from, const char* end) {
    std::size_t commas = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; end - from >= 8; from += 8) {
            std::uint64_t word;
            std::memcpy(&word, from, sizeof word);
            const std::uint64_t feeds = bytesEqualTo(word, '\n');
            const std::uint64_t commaBytes = bytesEqualTo(word, ',');
            if (feeds != 0) {
                // Bytes load lowest address first, so the lowest marked bit is the first line feed.
                const std::uint64_t firstFeed = feeds & (~feeds + 1);
                return {commas + markedBytes(commaBytes & (firstFeed - 1)), from + std::countr_zero(firstFeed) / 8};
            }
            commas += markedBytes(commaBytes);
        }
    }
    for (; from != end && *from != '\n'; ++from) commas += *from == ',' ? 1 : 0;
    return {commas, from};
}

// The row's two figures, when it has the header's number of fields and both read as numbers. Once the frame time's
// unit is known the frame rate is not needed, and is not read (`withFrameRate` false leaves it 0).
std::optional<RowFigures> rowFigures(std::string_view row, const Columns& columns, bool withFrameRate = true) {
    const std::size_t lastRead = withFrameRate ? std::max(columns.frameRate, columns.frameTime) : columns.frameTime;
    std::string_view frameRate;
    std::string_view frameTime;
    std::size_t fields = 0;
    std::size_t start = 0;
    for (std::size_t i = 0;; ++i) {
        if (i < row.size() && row[i] != ',') continue;
        if (fields == columns.frameRate) frameRate = row.substr(start, i - start);
        if (fields == columns.frameTime) frameTime = row.substr(start, i - start);
        ++fields;
        if (i == row.size()) break;
        start = i + 1;
        if (fields > lastRead) {
            fields += commasIn(row.substr(start)) + 1;  // the fields after the last one read are only counted
            break;
        }
    }
    if (fields != columns.count) return std::nullopt;
    const auto time = text::parseDecimalDouble(trimmed(frameTime));
    if (!time || !std::isfinite(*time)) return std::nullopt;
    if (!withFrameRate) return RowFigures{0, *time};
    const auto rate = text::parseDecimalDouble(trimmed(frameRate));
    if (!rate || !std::isfinite(*rate)) return std::nullopt;
    return RowFigures{*rate, *time};
}

// How a row read in one pass came out: its figures, skipped (the wrong number of fields), or `Unsure`: white space
// or anything else around a number, a field that does not read, a line that ends before the fields read. An
// `Unsure` row is read again by `rowFigures`, which gives for every other row what the one pass gives.
enum class OnePassRow { Figures, Skipped, Unsure };

struct OnePassRead {
    OnePassRow row;
    RowFigures figures;
    const char* lineEnd;  // the row's line feed, or the end of the text
};

// Reads the row at `row` in one pass: the fields wanted are read as numbers where they stand, then the commas of
// the rest of the row are counted on the way to its line feed.
OnePassRead readRowInOnePass(const char* row, const char* end, const Columns& columns, bool withFrameRate) {
    const std::size_t lastRead = withFrameRate ? std::max(columns.frameRate, columns.frameTime) : columns.frameTime;
    OnePassRead read{OnePassRow::Unsure, {0, 0}, end};
    const char* cursor = row;
    for (std::size_t field = 0;; ++field) {
        if (field == columns.frameTime || (withFrameRate && field == columns.frameRate)) {
            double value = 0;
            const auto [stop, error] = std::from_chars(cursor, end, value);
            if (error != std::errc() || !std::isfinite(value)) return read;
            (field == columns.frameTime ? read.figures.frameTime : read.figures.frameRate) = value;
            cursor = stop;
        } else {
            while (cursor != end && *cursor != ',' && *cursor != '\n') ++cursor;
        }
        if (field == lastRead) break;
        if (cursor == end || *cursor != ',') return read;
        ++cursor;
    }
    std::size_t fields = lastRead + 1;
    if (cursor != end && *cursor == ',') {
        const LineRest rest = restOfLine(cursor + 1, end);
        fields += rest.commas + 1;
        read.lineEnd = rest.lineEnd;
    } else if (cursor == end || *cursor == '\n') {
        read.lineEnd = cursor;
    } else if (*cursor == '\r' && end - cursor >= 2 && cursor[1] == '\n') {
        read.lineEnd = cursor + 1;
    } else {
        return read;
    }
    read.row = fields == columns.count ? OnePassRow::Figures : OnePassRow::Skipped;
    return read;
}

// Reads the frame rows of `rows`, handing each row's figures to `onFigures` and counting the rows.
template <typename OnFigures>
void forEachRowFigures(std::string_view rows, const Columns& columns, bool withFrameRate, MangoHudLogRead& count,
                       OnFigures&& onFigures) {
    const char* at = rows.data();
    const char* const end = at + rows.size();
    while (at != end) {
        // A line that begins with white space may be blank, which is not a row.
        const bool plainStart = *at != ' ' && *at != '\t' && *at != '\r' && *at != '\n';
        OnePassRead read = plainStart ? readRowInOnePass(at, end, columns, withFrameRate)
                                      : OnePassRead{OnePassRow::Unsure, {0, 0}, end};
        if (read.row == OnePassRow::Unsure) {
            const void* feed = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
            read.lineEnd = feed ? static_cast<const char*>(feed) : end;
            std::string_view line(at, static_cast<std::size_t>(read.lineEnd - at));
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (trimmed(line).empty()) {
                at = read.lineEnd == end ? end : read.lineEnd + 1;
                continue;
            }
            const auto figures = rowFigures(line, columns, withFrameRate);
            read.row = figures ? OnePassRow::Figures : OnePassRow::Skipped;
            if (figures) read.figures = *figures;
        }
        ++count.rows;
        if (read.row == OnePassRow::Figures) {
            onFigures(read.figures);
        } else {
            ++count.skippedRows;
        }
        at = read.lineEnd == end ? end : read.lineEnd + 1;
    }
}

// Milliseconds per unit of the frame time column, or absent while no row has told. A frame at F frames a second
// lasts 1000 / F ms, so the product of the two columns is about 1000 in milliseconds and about a million in
// microseconds.
std::optional<double> frameTimeScale(const RowFigures& figures) {
    if (!(figures.frameRate > 0) || !(figures.frameTime > 0)) return std::nullopt;
    const double product = figures.frameRate * figures.frameTime;
    if (product > 500 && product < 2000) return 1.0;
    if (product > 500'000 && product < 2'000'000) return 0.001;
    return std::nullopt;
}

}  // namespace

MangoHudLogRead readMangoHudFrameTimes(std::string_view csv, PiecedValues& samples, std::size_t pieces) {
    MangoHudLogRead read;
    std::size_t cutRows = 0;
    if (csv.size() > kLargestMangoHudLog) {
        csv = csv.substr(0, kLargestMangoHudLog);
        const std::size_t lastFeed = csv.rfind('\n');
        csv = csv.substr(0, lastFeed == std::string_view::npos ? 0 : lastFeed + 1);
        cutRows = 1;
    }

    Columns columns;
    std::size_t rowsStart = csv.size();
    forEachLine(csv, [&](std::string_view line, std::size_t end) {
        const auto found = headerColumns(line);
        if (!found) return true;
        columns = *found;
        read.headerFound = true;
        rowsStart = std::min(end + 1, csv.size());
        return false;
    });
    if (!read.headerFound) return read;
    const std::string_view rows = csv.substr(rowsStart);

    // The unit is decided once, from the first row that tells; without one, each frame's time is taken from its
    // frame rate.
    std::optional<double> scale;
    forEachLine(rows, [&](std::string_view line, std::size_t) {
        if (const auto figures = rowFigures(line, columns)) scale = frameTimeScale(*figures);
        return !scale;
    });

    std::vector<MangoHudLogRead> counts(std::max<std::size_t>(pieces, 1));
    readInPieces(
        rows,
        [&](std::string_view piece, std::size_t index, ValueBatch& frameTimes) {
            // Counted apart and stored once: the pieces' counts sit side by side, and a store a row would make
            // the threads fight over their shared cache lines.
            MangoHudLogRead count;
            forEachRowFigures(piece, columns, !scale, count, [&](const RowFigures& figures) {
                const double ms =
                    scale ? figures.frameTime * *scale : (figures.frameRate > 0 ? 1000.0 / figures.frameRate : 0.0);
                if (isFrameTimeSample(ms)) frameTimes.add(ms);
            });
            counts[index] = count;
        },
        samples, pieces);
    for (const MangoHudLogRead& count : counts) {
        read.rows += count.rows;
        read.skippedRows += count.skippedRows;
    }
    read.rows += cutRows;
    read.skippedRows += cutRows;
    return read;
}

MangoHudLogRead forEachMangoHudFrameTime(std::string_view csv, const std::function<void(double)>& onFrameTime) {
    MangoHudLogRead read;
    forEachValueInLogOrder(
        [&](PiecedValues& samples) { read = readMangoHudFrameTimes(csv, samples, piecesForLog(csv)); }, onFrameTime);
    return read;
}

}  // namespace tolvane::telemetry
