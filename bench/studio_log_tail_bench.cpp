// The diagnostics console's reads: the launch log's tail on a 1 MiB and a 1 GiB log, beside `tail -c 131072` on
// the same files (the two sizes should cost the same), and the session log's filter per keystroke over 120,000
// characters, beside a bare split of the same text into lines.
#include <benchmark/benchmark.h>

#include <QString>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/diagnostics/DiagnosticsTexts.h"
#include "app/diagnostics/LogTail.h"
#include "bench/WallTimeComparison.h"
#include "core/text/LineBreaks.h"
#include "tests/support/TempDir.h"

namespace {

using tolvane::app::diagnostics::kLaunchLogTailBytes;
using tolvane::app::diagnostics::kLaunchLogTailLines;

constexpr std::uint64_t kMiB = 1024 * 1024;

std::string wineLines(std::size_t bytes) {
    std::string text;
    for (unsigned line = 0; text.size() < bytes; ++line) {
        text += line % 5 == 0 ? "0024:fixme:d3d:wined3d_swapchain_present Ignoring flags 0x1.\r\n"
                              : "Game[4242:1093] metal-HUD: 1,2,3,16.6,0.0,4.2," + std::to_string(line) + "\r\n";
    }
    return text;
}

// A log of `size` bytes whose last 512 KiB are Wine's lines; the rest is a hole, so a 1 GiB log costs no disk.
std::filesystem::path launchLog(const tolvane::testing::TempDir& dir, std::uint64_t size) {
    const std::filesystem::path file = dir.path() / ("last-launch-" + std::to_string(size) + ".log");
    const std::string tail = wineLines(512 * 1024);
    {
        std::ofstream out(file, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(size - tail.size()));
        out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    }
    return file;
}

const tolvane::testing::TempDir& folder() {
    static const tolvane::testing::TempDir dir;
    return dir;
}

const std::filesystem::path& logOf(std::uint64_t size) {
    static const std::filesystem::path small = launchLog(folder(), kMiB);
    static const std::filesystem::path large = launchLog(folder(), 1024 * kMiB);
    return size == kMiB ? small : large;
}

void BM_ReadTail(benchmark::State& state) {
    const std::filesystem::path& file = logOf(static_cast<std::uint64_t>(state.range(0)) * kMiB);
    for (auto _ : state) {
        std::string tail = tolvane::app::diagnostics::readTail(file, kLaunchLogTailBytes, kLaunchLogTailLines);
        benchmark::DoNotOptimize(tail);
    }
}
BENCHMARK(BM_ReadTail)->Arg(1)->Arg(1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TailC(benchmark::State& state) {
    const std::filesystem::path& file = logOf(static_cast<std::uint64_t>(state.range(0)) * kMiB);
    for (auto _ : state) {
        if (!tolvane::bench::run({"tail", "-c", std::to_string(kLaunchLogTailBytes), file.string()})) {
            state.SkipWithError("tail failed");
        }
    }
}
BENCHMARK(BM_TailC)->Arg(1)->Arg(1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The activity log at its cap of 120,000 characters.
const QString& sessionLog() {
    static const QString log = [] {
        QString text;
        for (unsigned line = 0; text.size() < 120000; ++line) {
            text += QStringLiteral("Launching Steam App %1 through CrossOver · bottle Steam\n").arg(line);
        }
        text.truncate(120000);
        return text;
    }();
    return log;
}

void BM_FilterSessionLogPerKeystroke(benchmark::State& state) {
    const QString query = QStringLiteral("app 12");
    for (auto _ : state) {
        QStringList lines = tolvane::app::diagnostics::filterLogLines(sessionLog(), query);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_FilterSessionLogPerKeystroke)->Unit(benchmark::kMicrosecond);

void BM_BareSplitOfSessionLog(benchmark::State& state) {
    for (auto _ : state) {
        const QStringList lines = sessionLog().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_BareSplitOfSessionLog)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tolvane::bench::runAndCompare(argc, argv, "BM_ReadTail", "tail reader (1 GiB log)", "BM_TailC", "tail -c",
                                         1.5);
}
