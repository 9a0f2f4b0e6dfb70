#include "core/telemetry/MangoHudLogReader.h"

#include <algorithm>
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

// The commas in `text`, eight bytes at a time: a row holds a dozen fields, of which two are read.
std::size_t commasIn(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kLow7 = kOnes * 0x7F;
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        const std::uint64_t differs = word ^ (kOnes * ',');
        // The top bit of each byte that is not a comma: exact, with no carry from one byte into the next.
        const std::uint64_t notComma = (((differs & kLow7) + kLow7) | differs) & ~kLow7;
        // A 1 in each comma's byte, summed into the top byte by the multiplication (the processors this is built
        // for need not have a population count instruction).
        count += static_cast<std::size_t>((((~notComma & ~kLow7) >> 7) * kOnes) >> 56);
    }
    for (; i < text.size(); ++i) count += text[i] == ',' ? 1 : 0;
    return count;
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
        [&](std::string_view piece, std::size_t index, const std::function<void(double)>& onValue) {
            // Counted apart and stored once: the pieces' counts sit side by side, and a store a row would make
            // the threads fight over their shared cache lines.
            MangoHudLogRead count;
            forEachLine(piece, [&](std::string_view line, std::size_t) {
                if (trimmed(line).empty()) return true;
                ++count.rows;
                const auto figures = rowFigures(line, columns, !scale);
                if (!figures) {
                    ++count.skippedRows;
                    return true;
                }
                const double ms =
                    scale ? figures->frameTime * *scale : (figures->frameRate > 0 ? 1000.0 / figures->frameRate : 0.0);
                if (isFrameTimeSample(ms)) onValue(ms);
                return true;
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
