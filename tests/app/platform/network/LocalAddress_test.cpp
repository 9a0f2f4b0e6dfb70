/*
 * Checks by table which address localLanIPv4() picks from a list of interfaces, and that it gives
 * nullopt when none qualifies.
 */
#include <gtest/gtest.h>

#include "app/platform/network/LocalAddress.h"

namespace tolvane::app::platform {
namespace {

struct RankCase {
    const char* name;
    std::vector<InterfaceAddress> addresses;
    // The interface's name, not an address.
    std::optional<std::string> defaultRoute;
    std::optional<std::string> expected;
};

TEST(LocalAddress, TheDefaultRouteThenWiredOrWirelessThenOthersThenVirtual) {
    const std::vector<RankCase> cases{
        {"default route wins", {{"eth0", "192.168.1.5"}, {"wlan0", "10.0.0.7"}}, "wlan0", "10.0.0.7"},
        {"wired before others",
         {{"docker0", "172.17.0.1"}, {"lxcbr0", "10.0.3.1"}, {"enp3s0", "192.168.1.9"}},
         std::nullopt,
         "192.168.1.9"},
        {"others before virtual", {{"wg0", "10.8.0.2"}, {"virbr0", "192.168.122.1"}}, std::nullopt, "192.168.122.1"},
        {"first of a rank", {{"veth1", "172.18.0.1"}, {"br-1a2b", "172.19.0.1"}}, std::nullopt, "172.18.0.1"},
        {"only lan ranges", {{"eth0", "203.0.113.5"}, {"tailscale0", "100.101.102.103"}}, "eth0", std::nullopt},
        {"none", {}, std::nullopt, std::nullopt},
    };
    for (const RankCase& c : cases) {
        EXPECT_EQ(localLanIPv4(c.addresses, c.defaultRoute), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace tolvane::app::platform
