/*
 * Feeds hasDefaultRoute with routing table texts in the format of Linux's /proc/net/route and
 * /proc/net/ipv6_route, so the result does not depend on the machine's network. Each case pairs an
 * IPv4 with an IPv6 table and names the expected answer.
 */
#include "app/platform/process/NetworkRoutes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tolvane::app::platform {
namespace {

const std::string kHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Destination and mask are both zero, which makes it a default route. Flags are hexadecimal bits:
// 1 is up and 2 is gateway, so 0003 counts, while 0002 in the next line is a gateway route that is
// down.
const std::string kDefaultUp = "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
const std::string kDefaultDown = "eth0\t00000000\t0101A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
const std::string kLocalNet = "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
const std::string kV6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fe800000000000000000000000000001 "
    "00000400 00000001 00000000 00000003     eth0\n";
// The destination matches everything, as in a default route, but the flags 00200200 lack the up
// bit.
const std::string kV6LoopbackCatchAll =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
    "ffffffff 00000001 00000000 00200200       lo\n";

// An absent table stands for one that could not be read. The expected answer is absent only if
// neither could be.
struct RouteCase {
    std::string name;
    std::optional<std::string> ipv4;
    std::optional<std::string> ipv6;
    std::optional<bool> expected;
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class DefaultRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(DefaultRoute, ReadsTheRoutingTables) {
    EXPECT_EQ(hasDefaultRoute(GetParam().ipv4, GetParam().ipv6), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultRoute,
                         ::testing::Values(RouteCase{"Ipv4DefaultUp", kHeader + kLocalNet + kDefaultUp, "", true},
                                           RouteCase{"Ipv4DefaultDown", kHeader + kDefaultDown, "", false},
                                           RouteCase{"OnlyTheLocalNetwork", kHeader + kLocalNet, kV6LoopbackCatchAll,
                                                     false},
                                           RouteCase{"HeaderIsNoRoute", "Iface 00000000 0 0003\n", std::nullopt, false},
                                           RouteCase{"Ipv6DefaultOnly", kHeader, kV6Default, true},
                                           RouteCase{"Ipv6TableOnly", std::nullopt, kV6Default, true},
                                           RouteCase{"NothingReadable", std::nullopt, std::nullopt, std::nullopt}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tolvane::app::platform
