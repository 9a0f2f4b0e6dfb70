// Engine downloads against curl: one 512 MiB AppImage fetched from the loopback release server over https,
// listing, transfer, digest and install included, beside curl writing the same file. Also the peak growth of
// the program's resident memory while one download runs.
//
// The download runs as the engine runs it: on a pool thread, in a program whose worker threads loop as the
// application's do.
//
// Each iteration of either side is a first install: the file the last one wrote is removed before the clock
// runs. Left in place, the two would replace it differently: curl truncates its old file before writing and so
// writes into memory the system freed a moment ago, while the install keeps the old engine until the new one is
// whole and writes into memory that, on a virtual machine, may have gone back to the host meanwhile and is
// faulted in again page by page.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThreadPool>

#include <fstream>
#include <string>

#include "app/emulation/EngineDownload.h"
#include "app/platform/threads/WorkerEventLoops.h"
#include "bench/WallTimeComparison.h"
#include "tests/app/emulation/ReleaseServer.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace tolvane;

constexpr std::int64_t kPayloadBytes = 512LL << 20;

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
std::int64_t statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size())) * 1024;
    }
    return 0;
}

void BM_EngineDownload(benchmark::State& state) {
    testing::TempDir engines;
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
    std::int64_t growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(engines.path() / "bench");
        fs::remove(engines.path() / "bench.sha256");
        state.ResumeTiming();
        std::ofstream("/proc/self/clear_refs") << "5";
        const std::int64_t before = statusKilobytes("VmRSS:");
        app::emulation::EngineDownloadResult result;
        QThreadPool pool;
        pool.start([&] { result = app::emulation::performEngineDownload(entry, setup); });
        pool.waitForDone();
        growth = std::max(growth, statusKilobytes("VmHWM:") - before);
        if (!result.installed) state.SkipWithError(result.message.toStdString().c_str());
    }
    state.counters["peak_rss_growth_MiB"] = static_cast<double>(growth) / (1 << 20);
    state.SetBytesProcessed(state.iterations() * kPayloadBytes);
}

void BM_Curl(benchmark::State& state) {
    testing::TempDir out;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(out.path() / "big.AppImage");
        state.ResumeTiming();
        if (!bench::run({"curl", "-sf", "--cacert", testing::ReleaseServer::certificatePath(), "-o",
                         (out.path() / "big.AppImage").string(), server().url("/big-x86_64.AppImage")})) {
            state.SkipWithError("curl failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * kPayloadBytes);
}

BENCHMARK(BM_EngineDownload)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Curl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    tolvane::app::platform::useQtEventLoopsOnWorkerThreads();
    QCoreApplication application(argc, argv);
    testing::ReleaseServer release;
    if (!release.started()) return 1;
    serveBenchRelease(release);
    serving = &release;
    return tolvane::bench::runAndCompare(argc, argv, "BM_EngineDownload", "engine download", "BM_Curl", "curl", 1.15);
}
