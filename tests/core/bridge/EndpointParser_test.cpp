/*
 * Checks how typed endpoint text becomes a host and port, and how a host goes back into an HTTP
 * Host header. Each parsing case runs with the same fallbacks, studio.local and 8765, so a row
 * showing either value means that part was blank or did not read. The fallbacks apply separately:
 * a bad port keeps the typed host.
 */
#include "core/bridge/EndpointParser.h"

#include <gtest/gtest.h>

namespace tolvane::bridge {
namespace {

struct EndpointCase {
    const char* typed;
    const char* host;
    std::uint16_t port;
};

class ParseEndpointTest : public ::testing::TestWithParam<EndpointCase> {};

TEST_P(ParseEndpointTest, ReadsHostAndPort) {
    const EndpointCase& c = GetParam();
    EXPECT_EQ(parseEndpoint(c.typed, "studio.local", 8765), (ParsedEndpoint{c.host, c.port})) << c.typed;
}

// Ports 0, 70000 and x all fall back to 8765, while +80 reads as 80. A scheme is dropped in either
// letter case along with path and query, but the host keeps its case. Unbracketed ::1 has several
// colons, so it is all host. Control characters vanish before parsing, which joins 90, tab, 00
// into 9000.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseEndpointTest,
    ::testing::Values(
        EndpointCase{"", "studio.local", 8765}, EndpointCase{"  \t ", "studio.local", 8765},
        EndpointCase{"192.168.1.20", "192.168.1.20", 8765}, EndpointCase{"192.168.1.20:9000", "192.168.1.20", 9000},
        EndpointCase{"192.168.1.20:0", "192.168.1.20", 8765}, EndpointCase{"192.168.1.20:70000", "192.168.1.20", 8765},
        EndpointCase{"192.168.1.20:x", "192.168.1.20", 8765}, EndpointCase{"192.168.1.20:+80", "192.168.1.20", 80},
        EndpointCase{":9000", "studio.local", 9000},
        EndpointCase{"HTTP://192.168.1.20:9000/tolvane.json?x=1", "192.168.1.20", 9000},
        EndpointCase{"https://192.168.1.20", "192.168.1.20", 8765},
        EndpointCase{"HTTPS://Studio:9000/x", "Studio", 9000}, EndpointCase{"[fe80::1]:9000", "fe80::1", 9000},
        EndpointCase{"[fe80::1]", "fe80::1", 8765},
        // Only the one-colon form trims its port; a bracketed port with blanks does not read.
        EndpointCase{"[fe80::1]: 9000", "fe80::1", 8765}, EndpointCase{"[fe80::1]:9 000", "fe80::1", 8765},
        EndpointCase{"host: 9000", "host", 9000}, EndpointCase{"[::1]", "::1", 8765}, EndpointCase{"::1", "::1", 8765},
        EndpointCase{"[]:80", "studio.local", 80}, EndpointCase{"[fe80::1", "fe80::1", 8765},
        EndpointCase{"[[", "studio.local", 8765}, EndpointCase{"host:99999", "host", 8765},
        EndpointCase{"192.168.\r\n1.20:90\t00", "192.168.1.20", 9000}));

TEST(EndpointParserTest, HostHeaderAndSanitising) {
    EXPECT_EQ(httpHostHeader("192.168.1.20", 8765), "192.168.1.20:8765");
    // An IPv6 host needs brackets to keep its colons apart from the port's; existing brackets are
    // not doubled.
    EXPECT_EQ(httpHostHeader("fe80::1", 80), "[fe80::1]:80");
    EXPECT_EQ(httpHostHeader("[fe80::1]", 80), "[fe80::1]:80");
    EXPECT_EQ(httpHostHeader("studio\r\nX-Evil", 8765), "studioX-Evil:8765");
    // DEL goes too, but inner spaces and non-ASCII text stay.
    EXPECT_EQ(sanitizeHeaderValue("a\r\nb\x7f c\u00e9"), "ab c\u00e9");
    EXPECT_EQ(sanitizeHeaderValue("  a b  "), "a b");
    EXPECT_EQ(parseEndpoint("x:1", "h", 2).toJson().to_json_string(), "{\"host\":\"x\",\"port\":1}");
}

}  // namespace
}  // namespace tolvane::bridge
