/*
 * Routes the companion's HTTP requests on the GUI thread and keeps the pairing state they are
 * judged by. A whole request arrives in `answer`, is parsed and checked for a foreign origin, and
 * for launch, stop and benchmark must also pass the code gate. Its handler then answers at once or
 * hands the work to a callback or the background pool. Late results return through the generation
 * check of `respondIfCurrent` or its like in the benchmark; `start` and `stop` raise the
 * generation, which is what makes outstanding work stale. Answers leave through `respond`, queued
 * back to the network thread.
 */
#include "app/companion/MobileBridge.h"

#include "app/companion/MobilePayload.h"
#include "app/companion/UnannouncedReason.h"
#include "app/companion/WrittenGamesCache.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <unordered_set>

#include "app/crossover/Bottles.h"
#include "app/crossover/LaunchTelemetry.h"
#include "app/offline/OfflineCatalog.h"
#include "app/optimize/SettingsTarget.h"
#include "app/platform/network/LocalAddress.h"
#include "app/streaming/StreamingProbe.h"
#include "app/threads/Background.h"
#include "core/bridge/CompanionToken.h"
#include "core/bridge/PrivateNetwork.h"
#include "core/json/JsonValue.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app {
namespace {

QByteArray bytes(const std::string& text) { return QByteArray::fromStdString(text); }

// Built through the JSON writer because the message may come from a launch or stop callback: a
// quote or backslash in it has to be escaped, which the fixed literals elsewhere do not need.
QByteArray errorBody(const std::string& message) {
    json::JsonValue body = json::JsonValue::object();
    body.add("error", message);
    return bytes(body.to_json_string());
}

// "studio.local" gives "studio". Empty pieces are skipped, so ".studio" gives the same, and an
// empty name or one of dots alone gives an empty string.
QString firstLabel(const QString& name) {
    for (const QString& piece : name.split(QLatin1Char('.'), Qt::SkipEmptyParts)) return piece;
    return QString();
}

// The host part of a Host header value: an IPv6 literal without its brackets, else the text before one ":".
std::string_view hostPart(std::string_view value) {
    // "[::1]:8765" has its closing bracket at index 4, so three characters from index 1 are kept:
    // "::1". Without a closing bracket the value is returned whole.
    if (!value.empty() && value.front() == '[') {
        const std::size_t close = value.find(']');
        return close == std::string_view::npos ? value : value.substr(1, close - 1);
    }
    // Only a single colon marks a port: "studio.local:8765" becomes "studio.local". With two or
    // more, as in "fe80::1", the value is an unbracketed IPv6 literal and cutting it at the first
    // colon would leave "fe80".
    const std::size_t colon = value.find(':');
    if (colon != std::string_view::npos && value.find(':', colon + 1) == std::string_view::npos) {
        return value.substr(0, colon);
    }
    return value;
}

// The pairing code chosen at a start: the development code when one is set and well formed, else a fresh one.
QString startCode() {
    // Both variables are needed, and the first must be exactly "1". The null tests come first
    // because a string_view must not be made from a null pointer.
    const char* dev = std::getenv("TOLVANE_DEV");
    const char* given = std::getenv("TOLVANE_PAIRING_TOKEN");
    if (dev != nullptr && std::string_view(dev) == "1" && given != nullptr && bridge::isValidPairingCode(given)) {
        return QString::fromLatin1(given);
    }
    // No secure generator: no code at all, so no changing request can pass, rather than a guessable one.
    return QString::fromStdString(bridge::generatePairingCode().value_or(std::string()));
}

}  // namespace

MobileBridge::Sources MobileBridge::Sources::system() {
    Sources sources;
    sources.hostName = [] { return QSysInfo::machineHostName(); };
    sources.announce = true;
    sources.localAddress = []() -> std::optional<QString> {
        const std::optional<std::string> address = platform::localLanIPv4();
        if (!address) return std::nullopt;
        return QString::fromStdString(*address);
    };
    // Runs on the background pool, possibly for several requests at once. The two caches are
    // function statics: they are built at the first request, once even if two arrive together, and
    // are shared by every bridge made from these sources.
    sources.document = [](const SnapshotContext& context, const SnapshotRequest& request) {
        // One probe of the streaming host and the last run serves every request of the next three seconds.
        static BridgeProbeCache cache([] {
            // Stays empty when there is no telemetry of a run, and the document then has no
            // "lastRun" key.
            std::optional<LastRun> lastRun;
            if (const auto summary = CrossOverEngine::lastRunTelemetry()) {
                lastRun = LastRun{summary->averageFPS, summary->low1FPS, summary->frameCount};
            }
            return std::make_pair(StreamingProbe::snapshot(), lastRun);
        });
        // The games, by far the largest part, are written once for the requests of the next three seconds.
        static WrittenGamesCache games([](const std::vector<SteamGame>& list) {
            // Which games have a settings file, asked once for the whole library.
            const std::unordered_set<std::uint32_t> tunable =
                optimize::settingsTargetIDs(CrossOverEngine::bottleURL(), CrossOverEngine::discoverWindowsUser());
            // `autoOptimized` borrows the local set by reference, so these facts must not be kept
            // beyond this call; `writeCompanionGames` is done with them when it returns.
            const PayloadFacts facts{
                .offlineEntry = [](std::uint32_t appID) { return OfflineCatalog::shared().entry(appID); },
                .autoOptimized = [&tunable](std::uint32_t appID) { return tunable.contains(appID); }};
            return writeCompanionGames(list, facts);
        });
        // The probe and the games age separately, so one document may join a new probe to older
        // games. The time stamp and the pairing part are made anew for each request.
        const auto [streaming, lastRun] = cache.snapshot();
        return companionStatusPieces(games.written(context.games), context, request, lastRun, streaming,
                                     std::chrono::system_clock::now());
    };
    return sources;
}

// Created at the first call and never deleted, so no destructor runs at exit; the listener is shut
// down through `aboutToQuit` instead.
MobileBridge& MobileBridge::shared() {
    static MobileBridge* bridge = new MobileBridge(Sources::system());
    return *bridge;
}

// The network thread runs for the bridge's whole life, with or without a listener, because `start`
// needs its event loop to be there. The application object must exist before the bridge does, or
// the stop at quit is not connected.
MobileBridge::MobileBridge(Sources sources, QObject* parent) : QObject(parent), sources_(std::move(sources)) {
    connect(&announcer_, &platform::ServiceAnnouncer::changed, this, &MobileBridge::bonjourNameChanged);
    network_.setObjectName(QStringLiteral("companion-bridge"));
    network_.start();
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, &MobileBridge::stop);
    }
}

// The order matters: `stop` posts the server's deletion to the network thread, which carries out
// pending deletions at the latest as it finishes. The wait is needed because a QThread must not be
// destroyed while it still runs.
MobileBridge::~MobileBridge() {
    stop();
    network_.quit();
    network_.wait();
}

// Derived from the throttle rather than counted here, so the two cannot drift apart: a maximum of
// 5 with 3 attempts remaining would give 2.
int MobileBridge::failedAttempts() const {
    return static_cast<int>(bridge::TokenThrottle::kMaximumFailures - throttle_.remainingAttempts());
}

QString MobileBridge::unannouncedReason() const {
    if (!isRunning_) return QString();
    return app::unannouncedReason(sources_.announce, announcer_.state(), announcer_.error());
}

QString MobileBridge::bonjourError() const {
    const QString reason = unannouncedReason();
    return reason.isEmpty() ? QString() : QStringLiteral("Not announced over Bonjour: ") + reason + QLatin1Char('.');
}

QString MobileBridge::hostAndPort() const {
    const std::optional<QString> address = sources_.localAddress ? sources_.localAddress() : std::nullopt;
    return address.value_or(QStringLiteral("127.0.0.1")) + QLatin1Char(':') +
           QString::number(port_ == 0 ? kDefaultPort : port_);
}

// The callbacks are replaced even when a listener is running, so a second call rebinds them
// without touching the port, the code or the connections. Call it on the GUI thread, which waits
// here until the listener has succeeded or failed.
void MobileBridge::start(std::uint16_t port, SnapshotInputs snapshotInputs, LaunchAction onLaunch, StopAction onStop) {
    snapshotInputs_ = std::move(snapshotInputs);
    onLaunch_ = std::move(onLaunch);
    onStop_ = std::move(onStop);
    if (server_ != nullptr) return;

    setPairingToken(startCode());
    // Failures counted against the previous code must not count against the new one.
    throttle_.reset();
    syncThrottlePublishedState();
    // The server stamps its requests with this number. A first start makes it 1, a stop 2 and the
    // next start 3, so a request stamped 1 that is still queued is then ignored by `answer`.
    const std::uint64_t generation = ++generation_;
    // Port 0 would let the system pick any free port, while the announcement and `hostAndPort` use
    // the number given here.
    if (port == 0) {
        setLastError(QStringLiteral("Invalid port ") + QString::number(port));
        return;
    }
    // Made without a parent, since Qt does not move an object with a parent to another thread. It
    // is therefore deleted explicitly, with `deleteLater`, so that its destructor runs on the
    // network thread.
    auto* server = new BridgeServer(generation, sources_.limits);
    server->moveToThread(&network_);
    // The server signals from the network thread and this object lives on the GUI thread, so the
    // default connection queues the call and `answer` needs no lock.
    connect(server, &BridgeServer::requestReceived, this, &MobileBridge::answer);
    std::optional<QString> failure;
    // Listening has to happen on the server's own thread, and blocking brings the error text back
    // before `start` goes on. Called from the network thread itself this would deadlock.
    QMetaObject::invokeMethod(
        server, [server, port] { return server->listen(port); }, Qt::BlockingQueuedConnection, &failure);
    // `server_` is still null here, so a later start can try again.
    if (failure) {
        server->deleteLater();
        setRunning(false);
        setLastError(*failure);
        return;
    }
    server_ = server;
    const QString name = firstLabel(sources_.hostName ? sources_.hostName() : QString());
    cachedMacName_ = name.isEmpty() ? QStringLiteral("Tolvane") : name;
    if (sources_.announce) announcer_.announce({cachedMacName_, QStringLiteral("_tolvane._tcp"), port, {}});
    if (port_ != port) {
        port_ = port;
        emit portChanged();
    }
    setLastError(QString());
    // Raised last, so that a slot reacting to it already finds the port, the announced name and
    // the cleared error in place.
    setRunning(true);
}

// May run twice, at quit and again from the destructor: the null check and the setters that ignore
// unchanged values leave the second call little to do. The generation rises first, which cuts off
// launches, stops, documents and measurements still under way.
void MobileBridge::stop() {
    ++generation_;
    if (server_ != nullptr) {
        // Queued behind every answer already handed to it, so those run against a living server.
        server_->deleteLater();
        server_ = nullptr;
    }
    setRunning(false);
    // Cleared here because the callback of a measurement under way returns early on the old
    // generation and would leave the flag set, refusing benchmarks after the next start.
    benchmarkInFlight_ = false;
    setPairingToken(QString());
    announcer_.withdraw();
    throttle_.reset();
    syncThrottlePublishedState();
}

// When no code can be generated the token becomes empty, and an empty token lets no code pass.
// Requests already past the gate carry on, since the generation is not raised.
void MobileBridge::regenerateCode() {
    setPairingToken(QString::fromStdString(bridge::generatePairingCode().value_or(std::string())));
    throttle_.reset();
    syncThrottlePublishedState();
}

void MobileBridge::answer(quint64 generation, quint64 connection, const QByteArray& raw) {
    // A request of a stopped listener: its server and sockets are already gone.
    if (generation != generation_ || server_ == nullptr) return;
    const std::optional<bridge::HttpRequest> request =
        bridge::parseRequest(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())));
    if (!request) {
        respond(connection, "400 Bad Request", R"({"error":"malformed HTTP request"})");
        return;
    }
    // Comes before routing, so the snapshot, which needs no code, is covered as well as the
    // changing routes.
    if (refuseCrossSite(connection, *request)) return;
    // The snapshot has no gate: anyone admitted may read it, and a right code only adds the
    // network addresses to it.
    switch (request->route()) {
    case bridge::BridgeRoute::snapshot: answerSnapshot(connection, *request); return;
    case bridge::BridgeRoute::launch:
        if (passesCodeGate(connection, *request)) answerLaunch(connection, *request);
        return;
    case bridge::BridgeRoute::stop:
        if (passesCodeGate(connection, *request)) answerStop(connection);
        return;
    case bridge::BridgeRoute::benchmark:
        if (passesCodeGate(connection, *request)) answerBenchmark(connection);
        return;
    case bridge::BridgeRoute::notFound: break;
    }
    respond(connection, "404 Not Found",
            R"({"error":"only GET /tolvane.json, POST /launch, POST /stop and POST /benchmark exist"})");
}

bool MobileBridge::refuseCrossSite(quint64 connection, const bridge::HttpRequest& request) {
    // A web page can make the user's browser send requests here, and a name that the page's site resolves to this
    // machine (DNS rebinding) lets it read the answers. Browsers always send the name they resolved as Host, and
    // an Origin on such requests; a companion sends neither a foreign name nor an Origin. Names are compared whole:
    // a site can name any host under its own domain after this machine ("studio.attacker.example").
    bool crossSite = request.header("origin").has_value();
    // An Origin has already decided the matter, so the names are then not looked up. A request
    // with neither Origin nor Host is let through.
    if (const auto host = request.header("host"); host && !crossSite) {
        const std::string_view name = hostPart(*host);
        const QString requested = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        const QString machine = sources_.hostName ? sources_.hostName() : QString();
        const QString shortName = firstLabel(machine);
        // Rebinding needs a name that can be made to resolve elsewhere, so a literal address
        // passes. This is what a phone sends when the user typed the address from `hostAndPort`.
        const bool literal = bridge::parseIpv4(name) || bridge::parseIpv6(name);
        // For a machine named "studio.lan" the accepted names are "localhost", "studio.lan",
        // "studio", "studio.local" and the announced one, in any letter case. Empty candidates are
        // skipped, or an empty Host would match a name that is not set.
        const bool ours = std::ranges::any_of(
            std::initializer_list<QString>{QStringLiteral("localhost"), machine, shortName,
                                           shortName.isEmpty() ? QString() : shortName + QStringLiteral(".local"),
                                           announcer_.name()},
            [&](const QString& own) { return !own.isEmpty() && requested.compare(own, Qt::CaseInsensitive) == 0; });
        crossSite = !(literal || ours);
    }
    if (crossSite) respond(connection, "403 Forbidden", R"({"error":"cross-site requests are refused"})");
    return crossSite;
}

bool MobileBridge::passesCodeGate(quint64 connection, const bridge::HttpRequest& request) {
    // A function rather than a ready value, so that the count is read when the answer is written,
    // after a wrong code has been charged.
    const auto pairingBody = [this] {
        return QByteArray(R"({"error":"pairing code required","attemptsLeft":)") +
               QByteArray::number(static_cast<qulonglong>(throttle_.remainingAttempts())) + "}";
    };
    // Tested before the code is looked at: while locked, even the right code is refused, until the
    // code is regenerated or the bridge restarted.
    if (throttle_.isLocked()) {
        syncThrottlePublishedState();
        respond(connection, "429 Too Many Requests",
                errorBody(text::platformWording("too many wrong codes; regenerate the pairing code on the Mac")));
        return false;
    }
    const std::string code = request.pairingToken();
    // A request without a code is no guess and uses up no attempt.
    if (code.empty()) {
        respond(connection, "401 Unauthorized", pairingBody());
        return false;
    }
    // With no pairing code set the throttle is not asked at all, so the request is refused without
    // costing an attempt.
    if (pairingToken_.isEmpty() || !throttle_.attempt(code, pairingToken_.toStdString())) {
        syncThrottlePublishedState();
        respond(connection, "401 Unauthorized", pairingBody());
        return false;
    }
    syncThrottlePublishedState();
    return true;
}

void MobileBridge::answerSnapshot(quint64 connection, const bridge::HttpRequest& request) {
    // The inputs are gathered here on the GUI thread and handed over by value, so the background
    // work reads no state of the bridge.
    SnapshotContext context = snapshotInputs_ ? snapshotInputs_() : SnapshotContext{};
    SnapshotRequest facts;
    const std::string code = request.pairingToken();
    if (!code.empty()) {
        // A code sent with a snapshot goes through the same throttle as the gate, so this route
        // gives no extra guesses. A wrong one does not refuse the document; it only marks it
        // rejected and withholds the addresses.
        if (!pairingToken_.isEmpty() && !throttle_.isLocked()) {
            facts.includeNetworkAddresses = throttle_.attempt(code, pairingToken_.toStdString());
        }
        facts.pairingRejected = !facts.includeNetworkAddresses;
        syncThrottlePublishedState();
    }
    // Read after the attempt, so a guess that brings on the lock is reported as locked in its own
    // answer.
    facts.pairingLocked = throttle_.isLocked();
    facts.attemptsLeft = static_cast<std::int64_t>(throttle_.remainingAttempts());
    const QString version = QCoreApplication::applicationVersion();
    facts.version = version.isEmpty() ? "?" : version.toStdString();
    facts.macName = cachedMacName_.isEmpty() ? text::platformWording("Mac") : cachedMacName_.toStdString();
    const std::uint64_t generation = generation_;
    DocumentWriter document = sources_.document;
    inBackground(
        this,
        [document, context = std::move(context), facts] {
            return document ? document(context, facts) : QByteArrayList{"{}"};
        },
        [generation, connection](MobileBridge& bridge, const QByteArrayList& body) {
            bridge.respondIfCurrent(generation, connection, "200 OK", body);
        });
}

void MobileBridge::answerLaunch(quint64 connection, const bridge::HttpRequest& request) {
    if (!onLaunch_) {
        respond(connection, "503 Service Unavailable", R"({"error":"launch action not available"})");
        return;
    }
    const std::uint64_t generation = generation_;
    // Two separate guards: the pointer covers a bridge destroyed before the callback comes, the
    // generation one that was stopped or restarted meanwhile.
    QPointer<MobileBridge> guard(this);
    onLaunch_(request.requestedAppID(), [guard, generation, connection](ActionResult result) {
        if (!guard) return;
        // An `ActionResult` holds the error, so an empty one means success.
        if (!result) {
            guard->respondIfCurrent(generation, connection, "200 OK", R"({"ok":true})");
        } else {
            guard->respondIfCurrent(generation, connection, "409 Conflict", errorBody(*result));
        }
    });
}

// Answers as a launch does: nothing is written until the callback reports the outcome, and the
// generation and the pointer are captured for the wait.
void MobileBridge::answerStop(quint64 connection) {
    if (!onStop_) {
        respond(connection, "503 Service Unavailable", R"({"error":"stop action not available"})");
        return;
    }
    const std::uint64_t generation = generation_;
    QPointer<MobileBridge> guard(this);
    onStop_([guard, generation, connection](ActionResult result) {
        if (!guard) return;
        if (!result) {
            guard->respondIfCurrent(generation, connection, "200 OK", R"({"ok":true})");
        } else {
            guard->respondIfCurrent(generation, connection, "409 Conflict", errorBody(*result));
        }
    });
}

// One measurement at a time. The flag needs no lock because it is tested, set and cleared on the
// GUI thread only.
void MobileBridge::answerBenchmark(quint64 connection) {
    if (benchmarkInFlight_) {
        respond(connection, "409 Conflict", R"({"error":"a benchmark is already running"})");
        return;
    }
    if (!onBenchmark_) {
        respond(connection, "503 Service Unavailable", R"({"error":"benchmark not available"})");
        return;
    }
    benchmarkInFlight_ = true;
    const std::uint64_t generation = generation_;
    // The action is copied into the work, so `setBenchmarkAction` may replace it while a
    // measurement runs.
    inBackground(
        this, [measure = onBenchmark_] { return measure(); },
        [generation, connection](MobileBridge& bridge, std::optional<std::string> body) {
            // Must come before the flag is cleared: after a restart the flag may belong to a newer
            // measurement, which this old result must not release. A measurement that yields
            // nothing is still answered 200, with an error in the body.
            if (generation != bridge.generation_) return;
            bridge.benchmarkInFlight_ = false;
            bridge.respond(connection, "200 OK",
                           body ? bytes(*body) : errorBody(text::platformWording("the Mac could not measure itself")));
        });
}

void MobileBridge::respond(quint64 connection, const QByteArray& status, const QByteArray& body) {
    respond(connection, status, QByteArrayList{body});
}

void MobileBridge::respond(quint64 connection, const QByteArray& status, const QByteArrayList& body) {
    BridgeServer* server = server_;
    if (server == nullptr) return;
    // The server is also the context object, so the call runs on its thread, and Qt discards it if
    // the server is destroyed first.
    QMetaObject::invokeMethod(
        server, [server, connection, status, body] { server->respond(connection, status, body); },
        Qt::QueuedConnection);
}

void MobileBridge::respondIfCurrent(std::uint64_t generation, quint64 connection, const QByteArray& status,
                                    const QByteArrayList& body) {
    // A stop in between closed the connection with its server; a start made a new server that never knew it.
    if (generation != generation_) return;
    respond(connection, status, body);
}

void MobileBridge::respondIfCurrent(std::uint64_t generation, quint64 connection, const QByteArray& status,
                                    const QByteArray& body) {
    respondIfCurrent(generation, connection, status, QByteArrayList{body});
}

void MobileBridge::setPairingToken(const QString& token) {
    if (pairingToken_ == token) return;
    pairingToken_ = token;
    emit pairingTokenChanged();
}

// Has to follow whatever may change the throttle: `failedAttempts` and `isLocked` read it
// directly, but their change is signalled only here. The published values serve just to tell
// whether anything changed since the last signal.
void MobileBridge::syncThrottlePublishedState() {
    const int failures = failedAttempts();
    const bool locked = throttle_.isLocked();
    if (failures == publishedFailures_ && locked == publishedLocked_) return;
    publishedFailures_ = failures;
    publishedLocked_ = locked;
    emit pairingStateChanged();
}

void MobileBridge::setRunning(bool running) {
    if (isRunning_ == running) return;
    isRunning_ = running;
    emit isRunningChanged();
    // Why the listener is not announced is told only while it runs.
    emit bonjourNameChanged();
}

void MobileBridge::setLastError(const QString& error) {
    if (lastError_ == error) return;
    lastError_ = error;
    emit lastErrorChanged();
}

}  // namespace tolvane::app
