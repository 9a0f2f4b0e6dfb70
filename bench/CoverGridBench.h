#pragma once

// What the cover-grid benchmarks share: the plain QImage floor they compare with and the counters they report.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

#include <cstddef>
#include <vector>

namespace tolvane::bench {

// Decodes each picture file and scales it to fill a tile, as plain QImage code would.
inline void decodeAndFillTiles(const std::vector<QString>& files, QSize tile) {
    for (const QString& file : files) {
        QImageReader reader(file);
        const QImage picture = reader.read();
        benchmark::DoNotOptimize(picture.scaled(picture.size().scaled(tile, Qt::KeepAspectRatioByExpanding),
                                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

// The memory cache's largest size during the run, and the time per cover over all iterations.
inline void reportCoverCounters(benchmark::State& state, std::size_t mostCacheBytes, int covers) {
    state.counters["cache_bytes"] = static_cast<double>(mostCacheBytes);
    state.counters["per_game_us"] = benchmark::Counter(static_cast<double>(covers) * state.iterations(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace tolvane::bench
