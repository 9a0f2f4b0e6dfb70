// Engine downloads against curl: one 512 MiB AppImage fetched from the loopback release server over https,
// listing, transfer, digest and install included, beside curl writing the same file. Also the peak growth of
// the program's resident memory while one download runs.
//
// The download runs as the engine runs it: on a pool thread, in a program whose worker threads loop as the
// application's do.
//
// Each run of either side is a first install: the file the last one wrote is removed before the clock runs. Left in
// place, the two would replace it differently: curl truncates its old file before writing and so writes into memory the
// system freed a moment ago, while the install keeps the old engine until the new one is whole and writes into memory
// that, on a virtual machine, may have gone back to the host meanwhile and is faulted in again page by page.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/emulation/EngineDownload.h"
#include "app/platform/threads/WorkerEventLoops.h"
#include "bench/WallTimeComparison.h"
#include "core/host/ProcessStatus.h"
#include "tests/app/emulation/ReleaseServer.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace tolvane;

constexpr std::int64_t kPayloadBytes = 512LL << 20;
constexpr int kRounds = 9;

// The release server of this run, owned by main() so that its folder and the 512 MiB file in it go when the
// program ends.
testing::ReleaseServer* serving = nullptr;

testing::ReleaseServer& server() { return *serving; }

void serveBenchRelease(const testing::ReleaseServer& made) {
    std::ofstream file(made.root() / "big-x86_64.AppImage", std::ios::binary);
    std::string block(1 << 20, '\0');
    std::string head = block;
    head.replace(0, 11,
                 std::string("\x7F"
                             "ELF\x02\x01\x01\x00"
                             "AI\x02",
                             11));
    file.write(head.data(), static_cast<std::streamsize>(head.size()));
    for (std::int64_t written = head.size(); written < kPayloadBytes; written += block.size()) {
        file.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    made.put("repos/bench/engine/releases", R"([{"assets":[{"name":"big-x86_64.AppImage",)"
                                            R"("browser_download_url":")" +
                                                made.url("/big-x86_64.AppImage") + R"("}]}])");
}

// Resident memory now and at its peak since the last reset, in bytes.
std::int64_t statusBytes(const char* field) { return std::int64_t{host::ownStatusFigure(field).value_or(0)} * 1024; }

// What the rounds measured, for the closing line.
bench::AlternatingRounds measured;
std::int64_t peakGrowth = 0;

double millisecondsOf(const std::function<bool()>& side) {
    const auto start = std::chrono::steady_clock::now();
    if (!side()) return -1.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each round downloads once and runs curl once, so the two sides alternate: on a machine whose speed drifts
// over seconds (a virtual machine sharing its host), a block of downloads and then a block of curl runs would
// compare two different machines. The iteration time is the download's.
void BM_EngineDownloadAgainstCurl(benchmark::State& state) {
    testing::TempDir engines;
    testing::TempDir out;
    app::emulation::ZentDownloadEntry entry;
    entry.id = "standalone:bench";
    entry.name = "Bench";
    entry.download_kind = "github_release";
    entry.install_target_dir = engines.path().string();
    entry.dest_filename = "bench";
    entry.github_repo = "bench/engine";
    entry.asset_regex = R"(x86_64\.AppImage$)";
    app::emulation::EngineDownloadSetup setup;
    setup.gitHubBase = server().base();
    setup.forgejoBase = server().base();
    setup.addresses.hosts = {QStringLiteral("127.0.0.1")};
    measured = {};
    peakGrowth = 0;
    for (auto _ : state) {
        fs::remove(engines.path() / "bench");
        fs::remove(engines.path() / "bench.sha256");
        fs::remove(out.path() / "big.AppImage");
        std::ofstream("/proc/self/clear_refs") << "5";
        const std::int64_t before = statusBytes("VmRSS:");
        QString failure;
        const auto download = [&] {
            app::emulation::EngineDownloadResult result;
            QThreadPool pool;
            pool.start([&] { result = app::emulation::performEngineDownload(entry, setup); });
            pool.waitForDone();
            failure = result.installed ? QString() : result.message;
            return result.installed;
        };
        const auto curl = [&] {
            return bench::run({"curl", "-sf", "--cacert", testing::ReleaseServer::certificatePath(), "-o",
                               (out.path() / "big.AppImage").string(), server().url("/big-x86_64.AppImage")});
        };
        // Whichever side runs second does so while the system still writes the first one's file out to disk:
        // the sides take turns at going first.
        const bool downloadFirst = measured.oursFirst();
        const double firstMs = millisecondsOf(downloadFirst ? std::function<bool()>(download) : curl);
        const double secondMs = millisecondsOf(downloadFirst ? std::function<bool()>(curl) : download);
        const double engineMs = downloadFirst ? firstMs : secondMs;
        const double curlMs = downloadFirst ? secondMs : firstMs;
        peakGrowth = std::max(peakGrowth, statusBytes("VmHWM:") - before);
        if (engineMs < 0 || curlMs < 0) {
            state.SkipWithError(engineMs < 0 ? failure.toStdString().c_str() : "curl failed");
            break;
        }
        state.SetIterationTime(engineMs / 1000.0);
        measured.add(engineMs, curlMs);
    }
    state.counters["curl_ms"] = measured.theirsMedian();
    state.counters["peak_rss_growth_MiB"] = static_cast<double>(peakGrowth) / (1 << 20);
    state.SetBytesProcessed(state.iterations() * kPayloadBytes);
}

BENCHMARK(BM_EngineDownloadAgainstCurl)->Unit(benchmark::kMillisecond)->Iterations(kRounds)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    tolvane::app::platform::useQtEventLoopsOnWorkerThreads();
    QCoreApplication application(argc, argv);
    testing::ReleaseServer release;
    if (!release.started()) return 1;
    serveBenchRelease(release);
    serving = &release;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (measured.empty()) return 1;
    std::cout << measured.summary("engine download", "curl", "at most 1.15x", 1) << "; peak RSS growth "
              << tolvane::text::fixedNotation(static_cast<double>(peakGrowth) / (1 << 20), 2)
              << " MiB (target under 32 MiB)" << std::endl;
    return 0;
}
