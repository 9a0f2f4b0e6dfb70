// The companion bridge under load: wrk with 16 connections against the bridge and, in the same run, against a bare
// QTcpServer that answers every request with a fixed 200. Measured: requests per second and the 99th percentile
// latency of an unpaired POST /stop (answered 401 by the pairing gate) and of GET /tolvane.json over a library of
// 1,000 games, the status document written by the application's own writer (offline verdicts, settings targets,
// the cached streaming probe). Each server runs in this process on loopback; wrk runs as a child process, so the
// figures include the kernel's loopback and wrk's own processor time. At the end the program prints the bridge
// against the bare server (targets: at least half its requests per second, its p99 within 2x) and the document's
// p99 (target under 30 ms). A last run holds 8 connections on unfinished request heads (the bridge's 5 s request
// timer ends them) while wrk's 8 others ask POST /stop for 4 s: their p99 (target within 50 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/companion/MobileBridge.h"
#include "app/threads/BackgroundSettle.h"
#include "bench/StudioBenchmarkMain.h"
#include "core/text/FixedNotation.h"

namespace {

using tolvane::app::MobileBridge;
using tolvane::app::SnapshotContext;
using tolvane::app::SteamGame;

constexpr int kConnections = 16;
constexpr int kGames = 1000;
constexpr const char* kDuration = "5s";
constexpr int kHeldHeads = 8;

// The bare server: reads a request head, answers a fixed 200 and closes, as the bridge does, on a thread of its own.
class BareServer {
public:
    BareServer() {
        context_.moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                server_ = new QTcpServer;
                QObject::connect(server_, &QTcpServer::newConnection, server_, [this] { accept(); });
                server_->listen(QHostAddress::LocalHost, 0);
                port_ = server_->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }
    ~BareServer() {
        QMetaObject::invokeMethod(
            &context_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    BareServer(const BareServer&) = delete;
    BareServer& operator=(const BareServer&) = delete;

    quint16 port() const { return port_; }

private:
    void accept() {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n")) return;
                socket->readAll();
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n"
                    "Connection: close\r\n\r\n{\"ok\":true}");
                socket->disconnectFromHost();
            });
        }
    }

    QThread thread_;
    QObject context_;
    QTcpServer* server_ = nullptr;
    quint16 port_ = 0;
};

struct WrkResult {
    double requestsPerSecond = 0;
    double p99Milliseconds = 0;
    long long requests = 0;
    long long non2xx = 0;
    long long socketErrors = 0;
};

double parseNumber(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    double value = 0;
    std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    return value;
}

// wrk's latency as milliseconds: "812.00us", "1.23ms", "2.01s".
double milliseconds(const QString& value, const QString& unit) {
    const double number = parseNumber(value);
    if (unit == QStringLiteral("us")) return number / 1000;
    if (unit == QStringLiteral("s")) return number * 1000;
    if (unit == QStringLiteral("m")) return number * 60000;
    return number;
}

// Runs wrk against the address while this thread's event loop keeps serving (the bridge's router lives here).
std::optional<WrkResult> runWrk(const QString& url, const QString& method, const QTemporaryDir& scratch,
                                int connections = kConnections, const char* duration = kDuration) {
    const QString script = scratch.filePath(method + QStringLiteral(".lua"));
    if (FILE* file = std::fopen(script.toLocal8Bit().constData(), "w")) {
        std::fprintf(file, "wrk.method = \"%s\"\n", method.toLatin1().constData());
        // wrk tries each address with a connection of its own, which it closes without a request. Such a connection
        // holds one of the bridge's 16 slots until it is answered, so when it is accepted in one burst with wrk's 16,
        // the last of them is refused with 503. The address here is a literal: it needs no trial.
        std::fprintf(file, "function wrk.resolve(host, service) wrk.addrs = wrk.lookup(host, service) end\n");
        std::fclose(file);
    }
    QProcess wrk;
    QEventLoop loop;
    QObject::connect(&wrk, &QProcess::finished, &loop, &QEventLoop::quit);
    wrk.start(QStringLiteral("wrk"), {QStringLiteral("-t"), QStringLiteral("2"), QStringLiteral("-c"),
                                      QString::number(connections), QStringLiteral("-d"), QString::fromLatin1(duration),
                                      QStringLiteral("--latency"), QStringLiteral("-s"), script, url});
    if (!wrk.waitForStarted()) return std::nullopt;
    loop.exec();
    const QString output = QString::fromLocal8Bit(wrk.readAllStandardOutput());
    WrkResult result;
    const auto rate = QRegularExpression(QStringLiteral(R"(Requests/sec:\s+([\d.]+))")).match(output);
    const auto p99 = QRegularExpression(QStringLiteral(R"(\n\s+99%\s+([\d.]+)(us|ms|s|m)\b)")).match(output);
    const auto total = QRegularExpression(QStringLiteral(R"((\d+) requests in)")).match(output);
    if (!rate.hasMatch() || !p99.hasMatch() || !total.hasMatch()) {
        std::fprintf(stderr, "wrk said:\n%s\n%s\n", output.toLocal8Bit().constData(),
                     wrk.readAllStandardError().constData());
        return std::nullopt;
    }
    result.requestsPerSecond = parseNumber(rate.captured(1));
    result.p99Milliseconds = milliseconds(p99.captured(1), p99.captured(2));
    result.requests = static_cast<long long>(parseNumber(total.captured(1)));
    const auto non2xx = QRegularExpression(QStringLiteral(R"(Non-2xx or 3xx responses: (\d+))")).match(output);
    if (non2xx.hasMatch()) result.non2xx = static_cast<long long>(parseNumber(non2xx.captured(1)));
    const auto errors =
        QRegularExpression(QStringLiteral(R"(Socket errors: connect (\d+), read (\d+), write (\d+), timeout (\d+))"))
            .match(output);
    if (errors.hasMatch()) {
        for (int field = 1; field <= 4; ++field) {
            result.socketErrors += static_cast<long long>(parseNumber(errors.captured(field)));
        }
    }
    return result;
}

// Runs this thread's event loop for a moment before a run. The bridge's router lives on this thread, whose loop is
// idle between runs: the requests wrk left unanswered at the end of the last run are answered only now, and until
// then they keep their slots, so the next run's first connections would find all 16 taken and be refused with 503.
void settleBetweenRuns() {
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(250), &loop, &QEventLoop::quit);
    loop.exec();
}

// A library as a large Steam account has it: installed games, some downloading, a few needing an update.
SnapshotContext thousandGames() {
    std::vector<SteamGame> games;
    games.reserve(kGames);
    for (int index = 0; index < kGames; ++index) {
        SteamGame game;
        game.appID = static_cast<std::uint32_t>(10 + index * 10);
        game.name = QStringLiteral("Library Game %1: The Long Subtitle Edition").arg(index);
        game.installDir = QStringLiteral("Library Game %1").arg(index);
        game.sizeBytes = 1'000'000'000ULL + static_cast<std::uint64_t>(index) * 7'340'033ULL;
        game.installState = index % 20 == 0   ? tolvane::steam::InstallState::Downloading
                            : index % 33 == 0 ? tolvane::steam::InstallState::UpdateRequired
                                              : tolvane::steam::InstallState::Installed;
        games.push_back(std::move(game));
    }
    SnapshotContext context;
    context.games = std::make_shared<const std::vector<SteamGame>>(std::move(games));
    context.selectedAppID = 20;
    return context;
}

std::map<std::string, WrkResult>& results() {
    static std::map<std::string, WrkResult> measured;
    return measured;
}

void report(benchmark::State& state, const std::string& name, const std::optional<WrkResult>& result) {
    if (!result) {
        state.SkipWithError("wrk did not run (is it installed?)");
        return;
    }
    results()[name] = *result;
    state.SetIterationTime(result->requests > 0 ? 1.0 / result->requestsPerSecond : 0);
    state.counters["req_per_s"] = result->requestsPerSecond;
    state.counters["p99_ms"] = result->p99Milliseconds;
    state.counters["requests"] = static_cast<double>(result->requests);
    state.counters["non_2xx"] = static_cast<double>(result->non2xx);
    state.counters["socket_errors"] = static_cast<double>(result->socketErrors);
}

struct Servers {
    QTemporaryDir scratch;
    BareServer bare;
    MobileBridge bridge{[] {
        MobileBridge::Sources sources = MobileBridge::Sources::system();
        sources.hostName = [] { return QStringLiteral("bench-box"); };
        sources.localAddress = [] { return std::optional<QString>(); };
        sources.announce = false;
        return sources;
    }()};
    quint16 bridgePort = 0;

    Servers() {
        // A free port for the bridge: taken by a listener that is closed again at once.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        bridgePort = probe.serverPort();
        probe.close();
        const SnapshotContext library = thousandGames();
        bridge.start(bridgePort, [library] { return library; }, {}, {});
    }
};

// The servers of the running program, made inside the application's lifetime.
Servers* running = nullptr;

Servers& servers() { return *running; }

QString address(quint16 port, const char* path) {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QString::fromLatin1(path));
}

void BM_BareServerFixed200(benchmark::State& state) {
    for (auto _ : state) {
        report(state, "bare",
               runWrk(address(servers().bare.port(), "/stop"), QStringLiteral("POST"), servers().scratch));
    }
}
BENCHMARK(BM_BareServerFixed200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BridgeUnpairedStop(benchmark::State& state) {
    for (auto _ : state) {
        settleBetweenRuns();
        report(state, "stop",
               runWrk(address(servers().bridgePort, "/stop"), QStringLiteral("POST"), servers().scratch));
    }
}
BENCHMARK(BM_BridgeUnpairedStop)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BridgeStatusDocument1000Games(benchmark::State& state) {
    for (auto _ : state) {
        settleBetweenRuns();
        report(state, "document",
               runWrk(address(servers().bridgePort, "/tolvane.json"), QStringLiteral("GET"), servers().scratch));
    }
}
BENCHMARK(BM_BridgeStatusDocument1000Games)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BridgeUnpairedStopBeside8HeldHeads(benchmark::State& state) {
    for (auto _ : state) {
        settleBetweenRuns();
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int index = 0; index < kHeldHeads; ++index) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress::LocalHost, servers().bridgePort);
            if (!socket->waitForConnected(5000)) {
                state.SkipWithError("could not hold a connection");
                return;
            }
            socket->write("GET /tolvane.json HTTP/1.1\r\n");
            socket->flush();
            held.push_back(std::move(socket));
        }
        report(state, "held",
               runWrk(address(servers().bridgePort, "/stop"), QStringLiteral("POST"), servers().scratch,
                      kConnections - kHeldHeads, "4s"));
    }
}
BENCHMARK(BM_BridgeUnpairedStopBeside8HeldHeads)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void printComparison() {
    const auto& measured = results();
    if (!measured.contains("bare") || !measured.contains("stop") || !measured.contains("document")) return;
    const WrkResult& bare = measured.at("bare");
    const WrkResult& stop = measured.at("stop");
    const WrkResult& document = measured.at("document");
    using tolvane::text::fixedNotation;
    std::cout << "\nbare fixed 200: " << fixedNotation(bare.requestsPerSecond, 0) << " req/s, p99 "
              << fixedNotation(bare.p99Milliseconds, 2) << " ms\n";
    std::cout << "bridge POST /stop (unpaired): " << fixedNotation(stop.requestsPerSecond, 0) << " req/s ("
              << fixedNotation(stop.requestsPerSecond / bare.requestsPerSecond, 2)
              << " of bare, target at least 0.5), p99 " << fixedNotation(stop.p99Milliseconds, 2) << " ms ("
              << fixedNotation(stop.p99Milliseconds / bare.p99Milliseconds, 2) << "x bare, target at most 2x)\n";
    std::cout << "bridge GET /tolvane.json (" << kGames << " games): " << fixedNotation(document.requestsPerSecond, 0)
              << " req/s, p99 " << fixedNotation(document.p99Milliseconds, 2) << " ms (target under 30 ms)\n";
    if (measured.contains("held")) {
        std::cout << "bridge POST /stop beside " << kHeldHeads
                  << " held heads: " << fixedNotation(measured.at("held").requestsPerSecond, 0) << " req/s, p99 "
                  << fixedNotation(measured.at("held").p99Milliseconds, 2) << " ms (target within 50 ms)\n";
    }
    std::cout << std::flush;
}

}  // namespace

int main(int argc, char** argv) {
    return tolvane::bench::runStudioBenchmarks<QCoreApplication>(argc, argv, [] {
        {
            Servers made;
            running = &made;
            benchmark::RunSpecifiedBenchmarks();
            running = nullptr;
        }
        // Documents of requests wrk gave up on may still be written on the pool.
        tolvane::app::settleBackgroundWork(std::chrono::seconds(10));
        printComparison();
    });
}
