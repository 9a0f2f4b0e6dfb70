#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>

#include "app/companion/MobileBridge.h"
#include "app/companion/MobilePayload.h"
#include "core/host/ProcessStatus.h"
#include "core/json/JsonReader.h"
#include "tests/app/companion/BridgeClient.h"
#include "tests/app/support/IpCommand.h"

namespace tolvane::app {
namespace {

using namespace std::chrono_literals;
using testsupport::BridgeClient;
using testsupport::freePort;
using testsupport::request;
using tolvane::testing::runIp;

// The answer's status code; 0 when nothing that reads as an answer came.
int statusOf(const std::optional<bridge::HttpResponse>& response) { return response ? response->status : 0; }

std::optional<json::JsonValue> bodyJson(const bridge::HttpResponse& response) {
    return json::try_parse_json(response.body);
}

class MobileBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        MobileBridge::Sources sources;
        sources.limits.requestTimeout = 3000ms;
        sources.hostName = [] { return QStringLiteral("studio-box.example.lan"); };
        sources.document = [](const SnapshotContext& context, const SnapshotRequest& facts) {
            bridge::StreamingStatus streaming;
            streaming.controlPageListening = true;
            streaming.localAddress = "192.168.1.20";
            return QByteArrayList{QByteArray::fromStdString(companionStatusDocument(
                context, facts, std::nullopt, streaming, {}, std::chrono::system_clock::now()))};
        };
        companion = std::make_unique<MobileBridge>(sources);
        port = freePort();
        companion->start(
            port, [] { return SnapshotContext{}; },
            [this](std::optional<std::uint32_t> appID, std::function<void(MobileBridge::ActionResult)> done) {
                launches.push_back(appID);
                pendingLaunch = std::move(done);
                if (launchAnswer) pendingLaunch(*launchAnswer);
            },
            [this](std::function<void(MobileBridge::ActionResult)> done) {
                ++stops;
                done(stopAnswer);
            });
        ASSERT_TRUE(companion->isRunning()) << companion->lastError().toStdString();
    }

    QByteArray code() const { return companion->pairingToken().toLatin1(); }
    QByteArray wrongCode() const { return code() == "000000" ? "111111" : "000000"; }
    std::optional<bridge::HttpResponse> send(const QByteArray& bytes) { return BridgeClient(port).exchange(bytes); }

    std::unique_ptr<MobileBridge> companion;
    std::uint16_t port = 0;
    std::vector<std::optional<std::uint32_t>> launches;
    std::function<void(MobileBridge::ActionResult)> pendingLaunch;
    std::optional<MobileBridge::ActionResult> launchAnswer = MobileBridge::ActionResult();
    MobileBridge::ActionResult stopAnswer;
    int stops = 0;
};

TEST_F(MobileBridgeTest, RoutesAnswerWithTheirStatusAndBody) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int status;
        std::string body;
    };
    const std::vector<Case> cases{
        {"not a request", "hello\r\n\r\n", 400, R"({"error":"malformed HTTP request"})"},
        {"unknown path", request("GET", "/launch"), 404,
         R"({"error":"only GET /tolvane.json, POST /launch, POST /stop and POST /benchmark exist"})"},
        {"no code", request("POST", "/stop"), 401, R"({"error":"pairing code required","attemptsLeft":5})"},
        {"stop", request("POST", "/stop", code()), 200, R"({"ok":true})"},
        {"launch", request("POST", "/launch?appid=570", code()), 200, R"({"ok":true})"},
        {"no benchmark", request("POST", "/benchmark", code()), 503, R"({"error":"benchmark not available"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto response = send(c.bytes);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, c.status);
        EXPECT_EQ(response->body, c.body);
        EXPECT_EQ(response->headers.size(), 3u);
    }
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(launches, (std::vector<std::optional<std::uint32_t>>{570}));
}

TEST_F(MobileBridgeTest, FailuresOfTheActionsAreConflicts) {
    stopAnswer = std::string("No active Windows game is running on the Mac.");
    launchAnswer = MobileBridge::ActionResult(std::string("Requested game is not installed on the Mac."));
    auto response = send(request("POST", "/stop", code()));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 409);
    EXPECT_EQ(response->body, R"({"error":"No active Windows game is running on the Mac."})");
    response = send(request("POST", "/launch", code(), {}, R"({"appID": 440})"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 409);
    EXPECT_EQ(launches, (std::vector<std::optional<std::uint32_t>>{440}));
}

TEST_F(MobileBridgeTest, FiveWrongCodesLockPairingUntilANewCode) {
    QSignalSpy pairingChanges(companion.get(), &MobileBridge::pairingStateChanged);
    for (int left = 4; left >= 0; --left) {
        const auto response = send(request("POST", "/launch", wrongCode()));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 401);
        EXPECT_EQ(bodyJson(*response)->get("attemptsLeft")->as_i64(), left);
    }
    EXPECT_TRUE(companion->isLocked());
    EXPECT_EQ(companion->failedAttempts(), 5);
    EXPECT_EQ(pairingChanges.count(), 5);
    auto response = send(request("POST", "/launch", code()));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 429);
    EXPECT_EQ(response->body, R"({"error":"too many wrong codes; regenerate the pairing code on the Linux machine"})");
    EXPECT_TRUE(launches.empty());

    const QString old = companion->pairingToken();
    companion->regenerateCode();
    EXPECT_FALSE(companion->isLocked());
    EXPECT_EQ(companion->failedAttempts(), 0);
    EXPECT_EQ(companion->pairingToken().size(), 6);
    EXPECT_TRUE(companion->isRunning());
    response = send(request("POST", "/launch", code()));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    if (old != companion->pairingToken()) {
        response = send(request("POST", "/stop", old.toLatin1()));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 401);
    }
}

TEST_F(MobileBridgeTest, TheStatusDocumentNamesAddressesOnlyForTheRightCode) {
    auto response = send(request("GET", "/tolvane.json"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    auto document = bodyJson(*response);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->get("app")->as_str(), "Tolvane");
    EXPECT_EQ(document->get("macName")->as_str(), "studio-box");
    EXPECT_EQ(document->get("pairing")->get("authenticated")->as_bool(), false);
    EXPECT_EQ(document->get("pairing")->get("rejected")->as_bool(), false);
    EXPECT_EQ(document->get("streaming")->get("ready")->as_bool(), true);
    EXPECT_EQ(document->get("streaming")->get("localAddress")->as_str(), "");

    response = send(request("GET", "/tolvane.json", code()));
    ASSERT_TRUE(response);
    document = bodyJson(*response);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->get("pairing")->get("authenticated")->as_bool(), true);
    EXPECT_EQ(document->get("streaming")->get("localAddress")->as_str(), "192.168.1.20");

    response = send(request("GET", "/tolvane.json", wrongCode()));
    ASSERT_TRUE(response);
    document = bodyJson(*response);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->get("pairing")->get("rejected")->as_bool(), true);
    EXPECT_EQ(document->get("pairing")->get("attemptsLeft")->as_i64(), 4);
    EXPECT_EQ(companion->failedAttempts(), 1);
}

TEST_F(MobileBridgeTest, RequestsAnotherSiteCouldMakeAreRefusedBeforeAnyCode) {
    // The machine is studio-box.example.lan; a rebinding site names a host of its own domain after it.
    struct Case {
        QByteArray head;
        int status;
    };
    const std::vector<Case> cases{
        {"POST /stop HTTP/1.1\r\nHost: attacker.example:8765\r\nX-Tolvane-Token: " + wrongCode() + "\r\n", 403},
        {"GET /tolvane.json HTTP/1.1\r\nHost: 127.0.0.1:8765\r\nOrigin: http://attacker.example\r\n", 403},
        {"GET /tolvane.json HTTP/1.1\r\nHost: studio-boxes.local\r\n", 403},
        {"GET /tolvane.json HTTP/1.1\r\nHost: studio-box.attacker.example:8765\r\n", 403},
        {"GET /tolvane.json HTTP/1.1\r\nHost: studio-box.local.attacker.example\r\n", 403},
        {"GET /tolvane.json HTTP/1.1\r\nHost: studio-box.example.lan.attacker.example\r\n", 403},
        {"GET /tolvane.json HTTP/1.1\r\nHost: localhost.attacker.example\r\n", 403},
        {"GET /tolvane.json HTTP/1.1\r\nHost: [::1]:8765\r\n", 200},
        {"GET /tolvane.json HTTP/1.1\r\nHost: 192.168.1.20:8765\r\n", 200},
        {"GET /tolvane.json HTTP/1.1\r\nHost: LOCALHOST\r\n", 200},
        {"GET /tolvane.json HTTP/1.1\r\nHost: Studio-Box.local:8765\r\n", 200},
        {"GET /tolvane.json HTTP/1.1\r\nHost: studio-box.example.lan:8765\r\n", 200},
        {"GET /tolvane.json HTTP/1.1\r\nHost: studio-box\r\n", 200},
        {"GET /tolvane.json HTTP/1.1\r\n", 200},
    };
    for (const Case& c : cases) {
        const auto response = send(c.head + "\r\n");
        EXPECT_EQ(statusOf(response), c.status) << c.head.toStdString();
        if (c.status == 403 && response) {
            EXPECT_EQ(response->body, R"({"error":"cross-site requests are refused"})");
        }
    }
    EXPECT_EQ(companion->failedAttempts(), 0);
}

TEST_F(MobileBridgeTest, BodiesThatCannotBeWholeAreRefusedAndLaunchNothing) {
    // A declared length above the limit is refused as soon as the head is in, before any body is sent.
    BridgeClient large(port);
    ASSERT_TRUE(large.connected());
    large.send("POST /launch HTTP/1.1\r\nX-Tolvane-Token: " + code() + "\r\nContent-Length: 20481\r\n\r\n");
    ASSERT_TRUE(large.closedWithin(5000));
    EXPECT_EQ(statusOf(large.response()), 413);

    // Head and declared body could never fit the buffer together.
    EXPECT_EQ(statusOf(send("POST /launch HTTP/1.1\r\nContent-Length: 20480\r\n\r\n")), 431);

    // The bridge reads no chunked body: refused at once, nothing launched.
    EXPECT_EQ(statusOf(send("POST /launch HTTP/1.1\r\nX-Tolvane-Token: " + code() +
                            "\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n")),
              400);

    // A head that never ends is refused once the buffer is full, without waiting for the timer.
    BridgeClient endless(port);
    ASSERT_TRUE(endless.connected());
    endless.send("GET /tolvane.json HTTP/1.1\r\nX-Filler: " + QByteArray(21000, 'a'));
    ASSERT_TRUE(endless.closedWithin(5000));
    ASSERT_EQ(statusOf(endless.response()), 431);
    EXPECT_EQ(endless.response()->body, R"({"error":"request too large"})");

    // A peer that stops sending before its body is whole.
    BridgeClient shortBody(port);
    ASSERT_TRUE(shortBody.connected());
    shortBody.send("POST /launch HTTP/1.1\r\nX-Tolvane-Token: " + code() + "\r\nContent-Length: 30\r\n\r\n{\"appID\":");
    shortBody.finishSending();
    ASSERT_TRUE(shortBody.closedWithin(5000));
    EXPECT_EQ(statusOf(shortBody.response()), 400);
    EXPECT_TRUE(launches.empty());

    // A body in pieces is answered once the last one is in.
    BridgeClient pieces(port);
    ASSERT_TRUE(pieces.connected());
    pieces.send("POST /launch HTTP/1.1\r\nX-Tolvane-Token: " + code() + "\r\nContent-Length: 14\r\n\r\n{\"appID\"");
    QTest::qWait(50);
    EXPECT_TRUE(pieces.received().isEmpty());
    pieces.send(": 570}");
    ASSERT_TRUE(pieces.closedWithin(5000));
    EXPECT_EQ(statusOf(pieces.response()), 200);
    EXPECT_EQ(launches, (std::vector<std::optional<std::uint32_t>>{570}));
}

TEST_F(MobileBridgeTest, SixteenHeldRequestsFillTheSlotsAndTimeOut) {
    std::vector<std::unique_ptr<BridgeClient>> held;
    for (int i = 0; i < 16; ++i) {
        held.push_back(std::make_unique<BridgeClient>(port));
        ASSERT_TRUE(held.back()->connected());
        held.back()->send("GET /tolvane.json HTTP/1.1\r\n");
    }
    // Let the listener admit all sixteen before the seventeenth arrives.
    QTest::qWait(100);
    const auto refused = send(request("GET", "/tolvane.json"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(refused->body, R"({"error":"too many concurrent requests"})");
    for (auto& client : held) {
        ASSERT_TRUE(client->closedWithin(5000));
        EXPECT_EQ(statusOf(client->response()), 408);
    }
    EXPECT_EQ(statusOf(send(request("GET", "/tolvane.json"))), 200);
}

TEST_F(MobileBridgeTest, AStopDuringALaunchDropsItsAnswer) {
    launchAnswer.reset();
    BridgeClient client(port);
    ASSERT_TRUE(client.connected());
    client.send(request("POST", "/launch?appid=570", code()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return pendingLaunch != nullptr; }, 5000));
    companion->stop();
    EXPECT_TRUE(companion->pairingToken().isEmpty());
    EXPECT_FALSE(companion->isRunning());
    pendingLaunch(MobileBridge::ActionResult());
    ASSERT_TRUE(client.closedWithin(5000));
    EXPECT_TRUE(client.received().isEmpty());
}

TEST_F(MobileBridgeTest, ASecondStartKeepsTheListenerAndItsCode) {
    const QString code = companion->pairingToken();
    int otherStops = 0;
    companion->start(freePort(), {}, {}, [&otherStops](std::function<void(MobileBridge::ActionResult)> done) {
        ++otherStops;
        done({});
    });
    EXPECT_EQ(companion->pairingToken(), code);
    EXPECT_EQ(companion->port(), port);
    EXPECT_EQ(statusOf(send(request("POST", "/stop", code.toLatin1()))), 200);
    EXPECT_EQ(otherStops, 1);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(statusOf(send(request("POST", "/launch", code.toLatin1()))), 503);
}

// A document sent in pieces arrives whole and in order, even one too large for the socket to take in one send.
TEST(MobileBridgePieces, ADocumentInPiecesArrivesWhole) {
    const QByteArray large(3 * 1024 * 1024, 'g');
    MobileBridge::Sources sources;
    sources.hostName = [] { return QStringLiteral("studio-box"); };
    sources.document = [large](const SnapshotContext&, const SnapshotRequest&) {
        return QByteArrayList{"{\"games\":\"", QByteArray(), large, "\",\"app\":", "\"Tolvane\"}"};
    };
    MobileBridge companion(sources);
    const std::uint16_t port = freePort();
    companion.start(port, {}, {}, {});
    ASSERT_TRUE(companion.isRunning());
    const auto response = BridgeClient(port).exchange(request("GET", "/tolvane.json"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "{\"games\":\"" + large.toStdString() + "\",\"app\":\"Tolvane\"}");
    EXPECT_TRUE(std::ranges::count(response->headers,
                                   bridge::HttpHeader{"content-length", std::to_string(response->body.size())}) == 1);
}

// The descriptors this process holds open.
int openDescriptors() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// After its answer the bridge reads what the peer still sends until the peer closes; a peer that never closes is
// closed when the send guard runs out.
TEST(MobileBridgeSendGuard, APeerThatNeverClosesIsClosedWhenTheGuardRunsOut) {
    MobileBridge::Sources sources;
    sources.hostName = [] { return QStringLiteral("studio-box"); };
    sources.limits.sendGuard = 1500ms;
    MobileBridge companion(sources);
    const std::uint16_t port = freePort();
    companion.start(port, {}, {}, {});
    ASSERT_TRUE(companion.isRunning());

    const int peer = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(peer, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(::connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const QByteArray asked = request("POST", "/stop");
    ASSERT_EQ(::send(peer, asked.constData(), static_cast<std::size_t>(asked.size()), MSG_NOSIGNAL), asked.size());
    // The answer, up to the end of the bridge's sending side; the router answers on this thread meanwhile.
    QByteArray answer;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            std::array<char, 4096> chunk{};
            ssize_t count = 0;
            while ((count = ::recv(peer, chunk.data(), chunk.size(), MSG_DONTWAIT)) > 0) {
                answer.append(chunk.data(), count);
            }
            return count == 0;
        },
        5000));
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 401 Unauthorized\r\n")) << answer.toStdString();
    // Answered, but the bridge still holds its end, reading what comes, while the peer keeps its own open.
    const int whileDraining = openDescriptors();
    ASSERT_EQ(::send(peer, "more", 4, MSG_NOSIGNAL), 4);
    QTest::qWait(300);
    EXPECT_EQ(openDescriptors(), whileDraining);
    EXPECT_TRUE(QTest::qWaitFor([&] { return openDescriptors() == whileDraining - 1; }, 5000));
    ::close(peer);
}

TEST(MobileBridgeStart, AnUnusablePortIsReported) {
    MobileBridge companion(MobileBridge::Sources{});
    companion.start(0, {}, {}, {});
    EXPECT_FALSE(companion.isRunning());
    EXPECT_EQ(companion.lastError(), QStringLiteral("Invalid port 0"));
    EXPECT_EQ(companion.pairingToken().size(), 6);
    EXPECT_EQ(companion.hostAndPort(), QStringLiteral("127.0.0.1:8765"));
}

QByteArray namespaceOf(const QString& process) {
    return QFileInfo(QStringLiteral("/proc/%1/ns/net").arg(process)).symLinkTarget().toLatin1();
}

// A peer on a public address in a network namespace of its own, joined to the test's namespace by a veth pair: the
// peer's end holds 203.0.113.2/24, the test's end 203.0.113.1/24. A process that sleeps holds the peer's namespace.
class VethPeer {
public:
    static constexpr const char* kBridgeSide = "203.0.113.1";

    VethPeer() {
        holder_.start(QStringLiteral("unshare"),
                      {QStringLiteral("-n"), QStringLiteral("sleep"), QStringLiteral("600")});
        if (!holder_.waitForStarted(5000)) return;
        const qint64 pid = holder_.processId();
        const QByteArray ours = namespaceOf(QStringLiteral("self"));
        if (!QTest::qWaitFor([&] { return namespaceOf(QString::number(pid)) != ours; }, 5000)) return;
        const bool linked = runIp({"link", "add", "tolvane-bridge", "type", "veth", "peer", "name", "tolvane-peer"}) &&
                            runIp({"link", "set", "tolvane-peer", "netns", QString::number(pid)}) &&
                            runIp({"addr", "add", "203.0.113.1/24", "dev", "tolvane-bridge"}) &&
                            runIp({"link", "set", "tolvane-bridge", "up"}) &&
                            runIp({"addr", "add", "203.0.113.2/24", "dev", "tolvane-peer"}, pid) &&
                            runIp({"link", "set", "tolvane-peer", "up"}, pid);
        if (!linked) return;
        namespace_ = ::open(QStringLiteral("/proc/%1/ns/net").arg(pid).toLatin1().constData(), O_RDONLY | O_CLOEXEC);
    }
    ~VethPeer() {
        if (namespace_ >= 0) ::close(namespace_);
        // The pair is deleted here, at once: it would go with the peer's namespace too, but the kernel frees a
        // namespace some time after its last process ends, and the next test's pair takes the same names.
        runIp({"link", "del", "tolvane-bridge"});
        holder_.kill();
        holder_.waitForFinished(5000);
    }
    VethPeer(const VethPeer&) = delete;
    VethPeer& operator=(const VethPeer&) = delete;

    bool ready() const { return namespace_ >= 0; }

    // A blocking connection from the peer to the test's end of the pair, which the test holds and reads itself; -1
    // when it fails. The socket is made inside the peer's namespace (this thread enters it for that moment only).
    int connectTo(std::uint16_t port) const {
        const int home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        if (home < 0) return -1;
        int descriptor = -1;
        if (::setns(namespace_, CLONE_NEWNET) == 0) {
            descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const bool back = ::setns(home, CLONE_NEWNET) == 0;
            if (!back) std::abort();
        }
        ::close(home);
        if (descriptor < 0) return -1;
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(port);
        ::inet_pton(AF_INET, kBridgeSide, &remote.sin_addr);
        if (::connect(descriptor, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
            ::close(descriptor);
            return -1;
        }
        return descriptor;
    }

private:
    QProcess holder_;
    int namespace_ = -1;
};

// Everything the peer sends until it closes (or 5 s pass).
QByteArray readToEnd(int descriptor) {
    QByteArray all;
    std::array<char, 4096> chunk{};
    pollfd watched{descriptor, POLLIN, 0};
    while (::poll(&watched, 1, 5000) == 1) {
        const ssize_t count = ::recv(descriptor, chunk.data(), chunk.size(), 0);
        if (count <= 0) break;
        all.append(chunk.data(), count);
    }
    return all;
}

// Runs in a network namespace of its own (CTest starts it under `unshare -n`), where a veth pair can join a peer
// on a public address.
class NetnsBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runIp({"link", "set", "lo", "up"}));
        ASSERT_TRUE(peer.ready()) << "no veth pair could be made";
        companion = std::make_unique<MobileBridge>(MobileBridge::Sources{});
        port = freePort();
        companion->start(port, {}, {}, {});
        ASSERT_TRUE(companion->isRunning());
    }

    // Public peers that each open a connection, read what comes and close, `together` at a time; how many were
    // answered 403 (the others were closed unanswered because enough refusals were being written).
    int refuse(int count, int together) {
        int answered = 0;
        for (int done = 0; done < count; done += together) {
            std::vector<int> peers;
            for (int index = 0; index < together && done + index < count; ++index) {
                peers.push_back(peer.connectTo(port));
                EXPECT_GE(peers.back(), 0);
            }
            for (const int descriptor : peers) {
                const QByteArray received = readToEnd(descriptor);
                if (received.startsWith("HTTP/1.1 403 Forbidden\r\n")) {
                    ++answered;
                    EXPECT_TRUE(received.endsWith(R"({"error":"private network only"})"));
                } else {
                    EXPECT_TRUE(received.isEmpty()) << received.toStdString();
                }
            }
            for (const int descriptor : peers) ::close(descriptor);
        }
        return answered;
    }

    VethPeer peer;
    std::unique_ptr<MobileBridge> companion;
    std::uint16_t port = 0;
};

TEST_F(NetnsBridgeTest, APublicPeerIsRefusedWithoutTakingASlot) {
    // Sixteen private requests hold every slot; public peers are still answered 403, never 503.
    std::vector<std::unique_ptr<BridgeClient>> held;
    for (int i = 0; i < 16; ++i) {
        held.push_back(std::make_unique<BridgeClient>(port));
        ASSERT_TRUE(held.back()->connected());
        held.back()->send("GET /tolvane.json HTTP/1.1\r\n");
    }
    QTest::qWait(100);
    EXPECT_EQ(refuse(4, 1), 4);
    for (auto& client : held) {
        ASSERT_TRUE(client->closedWithin(10000));
        EXPECT_EQ(statusOf(client->response()), 408);
    }
    EXPECT_EQ(statusOf(BridgeClient(port).exchange(request("GET", "/tolvane.json"))), 200);
}

TEST_F(NetnsBridgeTest, RefusalsBeingWrittenAreBounded) {
    // Public peers that keep their connections open: sixteen refusals wait on them, the rest are closed unanswered.
    // Every peer is read to its end before any of them closes, so no refusal ends early and frees its place.
    EXPECT_EQ(refuse(24, 24), 16);
    EXPECT_EQ(statusOf(BridgeClient(port).exchange(request("GET", "/tolvane.json"))), 200);
}

TEST_F(NetnsBridgeTest, AThousandRefusedConnectionsLeaveNothingBehind) {
    // The first connections settle what the process keeps for good (thread pools, allocator arenas).
    const int descriptors = openDescriptors();
    refuse(100, 20);
    ASSERT_TRUE(QTest::qWaitFor([descriptors] { return openDescriptors() <= descriptors; }, 5000));
    const long resident = host::ownStatusFigure("VmRSS:").value_or(0);
    // Twenty at a time, more than the refusals written at once, so both the answered and the closed path run.
    const int answered = refuse(1000, 20);
    EXPECT_GT(answered, 0);
    EXPECT_TRUE(QTest::qWaitFor([descriptors] { return openDescriptors() <= descriptors; }, 5000))
        << openDescriptors() << " descriptors open, " << descriptors << " before";
    const long grown = host::ownStatusFigure("VmRSS:").value_or(0) - resident;
    std::printf("resident memory over 1,000 refused connections: %ld KiB more\n", grown);
    EXPECT_LT(grown, 1024) << "each refused connection left memory behind";
    EXPECT_EQ(statusOf(BridgeClient(port).exchange(request("GET", "/tolvane.json"))), 200);
}

}  // namespace
}  // namespace tolvane::app
