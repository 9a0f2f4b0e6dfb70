/*
 * Checks the private-address rules in three ways: a table of address texts against three
 * predicates, raw byte buffers, and a comparison with Python's ipaddress module. For the
 * comparison, fixed and generated texts are written to a file, one per line, and a python3 child
 * prints one verdict for each in the same order. The test then walks both lists together and
 * compares them with the C++ parsers and isPrivateHost. Without a working python3 that test fails;
 * it is not skipped.
 */
#include "core/bridge/PrivateNetwork.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

// Handed to posix_spawnp so that python3 starts with this process's environment.
extern char** environ;

namespace tolvane::bridge {
namespace {

struct HostCase {
    const char* text;
    bool privateHost;
    bool lan;
    bool privateIpv4Host;
};

class PrivateHostTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(PrivateHostTest, ClassifiesAddressTexts) {
    const HostCase& c = GetParam();
    EXPECT_EQ(isPrivateHost(c.text), c.privateHost) << c.text;
    EXPECT_EQ(isLanIpv4(c.text), c.lan) << c.text;
    EXPECT_EQ(isPrivateIpv4Host(c.text), c.privateIpv4Host) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateHostTest,
    ::testing::Values(HostCase{"10.1.2.3", true, true, true}, HostCase{"192.168.0.10", true, true, true},
                      HostCase{"172.16.0.1", true, true, true}, HostCase{"172.31.255.255", true, true, true},
                      HostCase{"172.15.0.1", false, false, false}, HostCase{"172.32.0.1", false, false, false},
                      HostCase{"192.169.0.1", false, false, false}, HostCase{"100.64.0.1", true, false, true},
                      HostCase{"100.127.255.254", true, false, true}, HostCase{"100.100.1.1", true, false, true},
                      HostCase{"100.63.255.255", false, false, false}, HostCase{"100.128.0.1", false, false, false},
                      HostCase{"127.0.0.1", true, false, true}, HostCase{"169.254.10.20", true, false, true},
                      HostCase{"203.0.113.5", false, false, false}, HostCase{"8.8.8.8", false, false, false},
                      HostCase{" 10.0.0.1 ", true, false, true}, HostCase{"010.0.0.1", false, false, false},
                      HostCase{"[10.0.0.1]", true, false, true}, HostCase{"10.0.0.1.", false, false, false},
                      HostCase{"::1", true, false, false}, HostCase{"[::1]", true, false, false},
                      HostCase{"fe80::1%en0", true, false, false}, HostCase{"[fe80::1%en0]", true, false, false},
                      HostCase{"fd12:3456::1", true, false, false}, HostCase{"::ffff:192.168.1.2", true, false, false},
                      HostCase{"[::ffff:192.168.1.2]", true, false, false}, HostCase{"::", false, false, false},
                      HostCase{"::2", false, false, false}, HostCase{"fec0::1", false, false, false},
                      HostCase{"2001:db8::1", false, false, false}, HostCase{"::ffff:203.0.113.5", false, false, false},
                      HostCase{"localhost", false, false, false}, HostCase{"", false, false, false},
                      HostCase{"[]", false, false, false}));

TEST(PrivateNetworkTest, ByteForms) {
    const std::uint8_t v4[] = {10, 0, 0, 1};
    const std::uint8_t public4[] = {8, 8, 8, 8};
    EXPECT_TRUE(isPrivateIpv4Bytes(v4, 4));
    EXPECT_FALSE(isPrivateIpv4Bytes(public4, 4));
    // The length must fit the address family exactly; a short buffer or a null pointer is answered
    // with false.
    EXPECT_FALSE(isPrivateIpv4Bytes(v4, 3));
    EXPECT_FALSE(isPrivateIpv4Bytes(nullptr, 4));
    // One byte longer than an IPv6 address, so the call with length 17 still describes real
    // memory. All zeros is ::, which is not private; setting byte 15 to 1 makes it ::1, which is.
    std::uint8_t v6[17] = {};
    EXPECT_FALSE(isPrivateIpv6Bytes(v6, 16));
    v6[15] = 1;
    EXPECT_TRUE(isPrivateIpv6Bytes(v6, 16));
    EXPECT_FALSE(isPrivateIpv6Bytes(v6, 17));
    EXPECT_FALSE(isPrivateIpv6Bytes(v6, 4));
    EXPECT_FALSE(isPrivateIpv4Bytes(v6, 16));
}

// The address forms and the network table, checked against Python's ipaddress module: every candidate text is
// classified by both, and they must agree on whether it is an address and whether it is private.
std::vector<std::string> candidateAddresses() {
    // Hand-picked shapes for the parsers: too few or too many groups, doubled or misplaced ::,
    // leading zeros, oversized parts, and IPv4 tails in various positions.
    std::vector<std::string> out = {"0.0.0.0",
                                    "255.255.255.255",
                                    "1.2.3",
                                    "1.2.3.4.5",
                                    "01.2.3.4",
                                    "1.2.3.256",
                                    "::",
                                    "::1",
                                    "1::",
                                    "1:2:3:4:5:6:7:8",
                                    "1:2:3:4:5:6:7::",
                                    "::2:3:4:5:6:7:8",
                                    "1:2:3:4:5:6:7:8:9",
                                    "1::2::3",
                                    ":1::",
                                    "1:::2",
                                    "::ffff:1.2.3.4",
                                    "::ffff:01.2.3.4",
                                    "::1.2.3.4",
                                    "1.2.3.4::",
                                    "fe80::",
                                    "febf:ffff::",
                                    "fec0::",
                                    "fbff::",
                                    "fc00::",
                                    "fdff::1",
                                    "ffff::",
                                    "12345::",
                                    "g::1",
                                    "::ffff:10.0.0.1",
                                    "0:0:0:0:0:ffff:169.254.1.1",
                                    "::ffff:0:10.0.0.1",
                                    "1:2:3:4:5:6:1.2.3.4"};
    // The fixed seed makes a failing candidate come back on the next run of the same build.
    std::mt19937 random(20261216);
    const auto byte = [&random] { return std::to_string(random() % 256); };
    // Six octets that begin private ranges and four that do not. For 100, 169, 172 and 192 the
    // random second octet decides, so both answers occur.
    const std::vector<std::string> firstOctets = {"10", "100", "127", "169", "172", "192", "11", "99", "128", "173"};
    for (int i = 0; i < 300; ++i) {
        out.push_back(firstOctets[random() % firstOctets.size()] + "." + byte() + "." + byte() + "." + byte());
    }
    // Chosen around the range edges: fe80 to febf is link-local, with fe7f just below and fec0
    // just above; fc00 and fd12 are inside fc00::/7, and fe00 is the first value past it.
    const std::vector<std::string> prefixes = {"fe80", "febf", "fec0", "fe7f", "fc00", "fd12", "fe00", "2001", "0"};
    for (int i = 0; i < 200; ++i) {
        std::ostringstream text;
        text << std::hex << prefixes[random() % prefixes.size()];
        // Adds 0 to 7 groups after the prefix. Many results are no address, such as a bare fe80 or
        // a text with two ::, which exercises refusal as well as classification.
        const int groups = static_cast<int>(random() % 8);
        for (int g = 0; g < groups; ++g) text << (random() % 3 == 0 ? "::" : ":") << (random() % 0x10000);
        out.push_back(text.str());
        // Always a well-formed mapped address, so each round adds at least one text that must
        // parse.
        out.push_back("::ffff:" + firstOctets[random() % firstOctets.size()] + "." + byte() + "." + byte() + "." +
                      byte());
    }
    return out;
}

// Prints - for a text that is no address, otherwise 1 for private or 0. It names its own networks
// instead of using is_private, whose ranges differ from the ones tested here; a change to the C++
// ranges has to be repeated in these lists. With -c, sys.argv[1] is the first argument after the
// script.
constexpr const char* kPythonClassifier = R"(
import ipaddress, sys
networks4 = [ipaddress.ip_network(n) for n in
             ("10.0.0.0/8", "127.0.0.0/8", "100.64.0.0/10", "169.254.0.0/16", "172.16.0.0/12", "192.168.0.0/16")]
networks6 = [ipaddress.ip_network(n) for n in ("::1/128", "fe80::/10", "fc00::/7")]
def private4(a):
    return any(a in n for n in networks4)
for line in open(sys.argv[1]).read().splitlines():
    try:
        a = ipaddress.ip_address(line)
    except ValueError:
        print("-")
        continue
    if a.version == 4:
        print(1 if private4(a) else 0)
    elif a.ipv4_mapped is not None:
        print(1 if private4(a.ipv4_mapped) else 0)
    else:
        print(1 if any(a in n for n in networks6) else 0)
)";

// Returns the child's standard output, or an empty string if the pipe, the start or the script
// fails. A nonzero exit discards output already read, so a partial list of verdicts is not
// compared.
std::string runPython(const std::string& script, const std::string& inputPath) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    // posix_spawnp wants pointers to non-const char, hence the casts; the array must end with a
    // null pointer.
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>("-c"), const_cast<char*>(script.c_str()),
                    const_cast<char*>(inputPath.c_str()), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "python3", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading. While it stayed open, read would never
    // report the end of the output and the loop would hang.
    close(ends[1]);
    std::string output;
    char buffer[4096];
    // Drain the pipe before waiting: a child blocked on a full pipe would not exit, and waitpid
    // would not return.
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    int status = 0;
    // Without a started child pid is still 0, and waitpid(0) would wait for any child in the
    // process group.
    if (started) waitpid(pid, &status, 0);
    return started && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

TEST(PrivateNetworkTest, AgreesWithPythonIpaddress) {
    const std::vector<std::string> candidates = candidateAddresses();
    testing::TempDir dir;
    std::string listing;
    for (const std::string& candidate : candidates) listing += candidate + "\n";
    const auto path = dir.write("addresses.txt", listing);
    const std::string output = runPython(kPythonClassifier, path.string());
    ASSERT_FALSE(output.empty()) << "python3 did not run";
    std::istringstream verdicts(output);
    std::size_t addresses = 0;
    for (const std::string& candidate : candidates) {
        std::string verdict;
        // Verdicts pair with candidates by position alone, so a missing line ends the test.
        ASSERT_TRUE(std::getline(verdicts, verdict));
        const bool parses = parseIpv4(candidate) || parseIpv6(candidate);
        EXPECT_EQ(parses, verdict != "-") << candidate;
        if (verdict != "-") {
            ++addresses;
            EXPECT_EQ(isPrivateHost(candidate), verdict == "1") << candidate;
        }
    }
    // Guards against a run where nearly everything is rejected by both sides. The 300 generated
    // IPv4 texts and 200 mapped ones are well formed, giving 500; at least one other candidate
    // must read as well.
    EXPECT_GT(addresses, 500u);
}

}  // namespace
}  // namespace tolvane::bridge
