/*
 * Pins what the door answers for the traffic between a companion device and this machine:
 * endpoints, header texts, HTTP framing, action messages, pairing codes and private-network tests.
 * The tests walk tables of inputs with literal answers and carry no state from one to the next.
 * Damaged text is the common thread: a text is read up to its first NUL, and one that is not UTF-8
 * counts as unreadable and yields a default, an empty text or a refusal. Framing and address bytes
 * are taken raw instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge/TolvaneNativeBridge.h"
#include "tests/app/bridge/BridgeBytes.h"

namespace tolvane::app {
namespace {

using namespace std::string_literals;
using Bridge = TolvaneNativeBridge;
using testing::bytesOf;

TEST(BridgeCompanion, EndpointsReadUnreadableTextsAsTheirDefaults) {
    struct Case {
        std::string text;
        std::string defaultHost;
        std::string host;
        std::uint16_t port;
    };
    // Host and port fall back separately: 70000 does not fit 16 bits, so that row keeps its host
    // and takes port 8765, while ":9000" keeps the port and takes the default host.
    const std::vector<Case> cases = {
        {"192.168.1.20:9000", "studio.local", "192.168.1.20", 9000},
        {"[fe80::1]:70000", "studio.local", "fe80::1", 8765},
        // An unreadable endpoint text is empty, so both defaults answer.
        {"192.168.1.\xFF:9000", "studio.local", "studio.local", 8765},
        // An unreadable default host is the loopback address.
        {"", "studio\xC0.local", "127.0.0.1", 8765},
        {":9000", "\xFF", "127.0.0.1", 9000},
        // The core reads up to the first NUL.
        {"10.0.0.7\0:9000"s, "studio.local", "10.0.0.7", 8765},
    };
    for (const Case& c : cases) {
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(Bridge::parseEndpoint(c.text, c.defaultHost, 8765), (Bridge::ParsedEndpoint{c.host, c.port}))
            << ::testing::PrintToString(c.text);
    }
}

TEST(BridgeCompanion, HeaderTextsAreTheCoresAndNeverFail) {
    struct Case {
        std::string host;
        std::uint16_t port;
        std::string header;
    };
    // An IPv6 address gets brackets so that its colons cannot be mixed up with the one before the
    // port. Line breaks are dropped, so the rest of the host stays on the same header line.
    const std::vector<Case> hosts = {
        {"studio.local", 8080, "studio.local:8080"},
        {"fe80::1", 80, "[fe80::1]:80"},
        {"studio\r\nX-Evil", 8765, "studioX-Evil:8765"},
        {"studio\0.evil"s, 8765, "studio:8765"},
        {"\xFF", 8765, ":8765"},
    };
    for (const Case& c : hosts) {
        EXPECT_EQ(Bridge::httpHostHeader(c.host, c.port), c.header) << ::testing::PrintToString(c.host);
    }

    const std::vector<std::pair<std::string, std::string>> values = {
        {"  a\r\nb\x7F c\xC3\xA9 ", "ab c\xC3\xA9"},
        {"123456\0\r\nX-Evil: 1"s, "123456"},
        {"caf\xE9", ""},
        {"", ""},
    };
    for (const auto& [value, sanitized] : values) {
        EXPECT_EQ(Bridge::sanitizeHeader(value), sanitized) << ::testing::PrintToString(value);
    }
}

TEST(BridgeCompanion, MessageFramingOnByteBuffers) {
    struct Case {
        std::string bytes;
        bool headers;
        bool response;
    };
    // A response is complete once the body has as many bytes as Content-Length says: "{}" is two
    // of four, while '{', NUL, '}' and 0xFF make four. The second row lacks the empty line that
    // ends the headers.
    const std::vector<Case> cases = {
        {"", false, false},
        {"GET /tolvane.json HTTP/1.1\r\nHost: x\r\n", false, false},
        {"GET /tolvane.json HTTP/1.1\r\nHost: x\r\n\r\n", true, false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n{}", true, false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n{\0}\xFF"s, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bridge::hasCompleteHeaders(bytesOf(c.bytes)), c.headers) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(Bridge::isCompleteResponse(bytesOf(c.bytes)), c.response) << ::testing::PrintToString(c.bytes);
    }
    EXPECT_FALSE(Bridge::hasCompleteHeaders({}));
}

TEST(BridgeCompanion, ActionMessagesKeepOnlyWholeTexts) {
    struct Case {
        std::int32_t status;
        std::string body;
        std::string fallback;
        std::optional<std::string> message;
    };
    const std::vector<Case> cases = {
        {200, "", "Try again.", std::nullopt},
        {429, "", "Try again.",
         "Too many wrong pairing codes \xE2\x80\x94 turn sharing off and on again on the Linux machine."},
        {401, R"({"attemptsLeft":3})", "Try again.", "The pairing code does not match (3 attempts left)."},
        {500, R"({"error":"Steam is busy"})", "Try again.", "Steam is busy"},
        // A NUL the core's answer carries is removed from the text handed back.
        {500, R"({"error":"Steam\u0000 is busy"})", "Try again.", "Steam is busy"},
        {500, "not json", "Try again.", "Try again."},
        // An unreadable fallback is the core's own.
        {503, "", "Try\xFF again.", "Request failed."},
        {503, "", "Try\0 again."s, "Try"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bridge::actionErrorMessage(c.status, bytesOf(c.body), c.fallback), c.message)
            << c.status << " " << c.body;
    }
}

TEST(BridgeCompanion, PairingCodesAndPrivateNetworks) {
    struct TextCase {
        std::string text;
        bool validCode;
        bool privateHost;
        bool lan;
    };
    const std::vector<TextCase> texts = {
        {"123456", true, false, false},
        {"12345", false, false, false},
        // Cut at the NUL, the code is whole again.
        {"123456\0"
         "7"s,
         true, false, false},
        {"12345\xFF", false, false, false},
        {"192.168.1.20", false, true, true},
        {" 192.168.1.20 ", false, true, false},
        {"100.64.1.2", false, true, false},
        {"[fe80::1%en0]", false, true, false},
        {"192.168.1.20\xFF", false, false, false},
        {"8.8.8.8", false, false, false},
    };
    for (const TextCase& c : texts) {
        EXPECT_EQ(Bridge::isValidToken(c.text), c.validCode) << ::testing::PrintToString(c.text);
        EXPECT_EQ(Bridge::isPrivateHost(c.text), c.privateHost) << ::testing::PrintToString(c.text);
        EXPECT_EQ(Bridge::isLANIPv4(c.text), c.lan) << ::testing::PrintToString(c.text);
    }

    struct MatchCase {
        std::string candidate;
        std::string expected;
        bool matches;
    };
    // Equal texts are not enough: two empty codes or two unreadable ones do not match, so a
    // missing code on both sides is no agreement.
    const std::vector<MatchCase> matches = {
        {"123456", "123456", true},
        {"123456", "654321", false},
        {"", "", false},
        {"123456\xFF", "123456\xFF", false},
        {"123456\0"
         "999"s,
         "123456", true},
    };
    for (const MatchCase& c : matches) {
        EXPECT_EQ(Bridge::tokenMatches(c.candidate, c.expected), c.matches) << ::testing::PrintToString(c.candidate);
    }

    const std::vector<std::uint8_t> lan4 = {192, 168, 1, 20};
    const std::vector<std::uint8_t> public4 = {8, 8, 8, 8};
    // The IPv6 loopback address ::1, fifteen zero bytes and a one. Its length of 16 does not fit
    // the IPv4 check, just as four bytes do not fit the IPv6 check.
    std::vector<std::uint8_t> loopback6(16, 0);
    loopback6.back() = 1;
    EXPECT_TRUE(Bridge::isPrivateIPv4Bytes(lan4));
    EXPECT_FALSE(Bridge::isPrivateIPv4Bytes(public4));
    EXPECT_FALSE(Bridge::isPrivateIPv4Bytes(loopback6));
    EXPECT_FALSE(Bridge::isPrivateIPv4Bytes({}));
    EXPECT_TRUE(Bridge::isPrivateIPv6Bytes(loopback6));
    EXPECT_FALSE(Bridge::isPrivateIPv6Bytes(lan4));
    EXPECT_FALSE(Bridge::isPrivateIPv6Bytes({}));
}

// The literal must change together with the core library's version.
TEST(BridgeCompanion, CoreVersionIsFixed) { EXPECT_EQ(Bridge::coreVersion(), "8.0.0"); }

}  // namespace
}  // namespace tolvane::app
