/*
 * Parses IPv4 and IPv6 texts into bytes in network order and tests those bytes against private
 * ranges. isPrivateHost strips the decoration from a text and tries both parsers, while the byte
 * variants check pointer and length and go straight to the range tests. parseIpv4 also reads the
 * dotted tail of an IPv6 address, and IPv4-mapped addresses are judged by the IPv4 ranges, so both
 * families follow one set of rules. A text that does not parse is not private.
 */
#include "core/bridge/PrivateNetwork.h"

#include <algorithm>
#include <vector>

#include "core/text/WhiteSpace.h"

namespace tolvane::bridge {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Groups of one side of "::" (or of an address without one). The last group may be a dotted quad when
// `mayEndInIpv4`, counted as two groups.
std::optional<std::vector<std::uint16_t>> parseGroups(std::string_view text, bool mayEndInIpv4) {
    std::vector<std::uint16_t> groups;
    // An empty side of "::" is valid and has no groups, as before the gap in "::1". A wholly empty
    // address also gets here, and parseIpv6 refuses it for not having 8 groups.
    if (text.empty()) return groups;
    while (true) {
        const std::size_t colon = text.find(':');
        const std::string_view group = text.substr(0, colon);
        // Having no further colon marks the last group, the one place where a dotted quad may
        // stand.
        if (colon == std::string_view::npos && mayEndInIpv4 && group.find('.') != std::string_view::npos) {
            const auto tail = parseIpv4(group);
            if (!tail) return std::nullopt;
            groups.push_back(static_cast<std::uint16_t>((*tail)[0] << 8 | (*tail)[1]));
            groups.push_back(static_cast<std::uint16_t>((*tail)[2] << 8 | (*tail)[3]));
            return groups;
        }
        // A stray single colon at either end, as in "1:", shows up as an empty group and is
        // refused. The limit of four digits keeps the value within 16 bits.
        if (group.empty() || group.size() > 4) return std::nullopt;
        unsigned value = 0;
        for (char c : group) {
            const int digit = hexValue(c);
            if (digit < 0) return std::nullopt;
            value = value << 4 | static_cast<unsigned>(digit);
        }
        groups.push_back(static_cast<std::uint16_t>(value));
        if (colon == std::string_view::npos) return groups;
        text.remove_prefix(colon + 1);
    }
}

bool inRange(std::uint8_t value, std::uint8_t low, std::uint8_t high) { return value >= low && value <= high; }

// Narrower than isPrivateIpv4: loopback, link-local and 100.64/10 addresses are left out.
bool isLanIpv4(const Ipv4Address& a) {
    return a[0] == 10 || (a[0] == 172 && inRange(a[1], 16, 31)) || (a[0] == 192 && a[1] == 168);
}

}  // namespace

std::optional<Ipv4Address> parseIpv4(std::string_view text) {
    Ipv4Address address{};
    for (std::size_t part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.') return std::nullopt;
            text.remove_prefix(1);
        }
        std::size_t digits = 0;
        unsigned value = 0;
        // Reading stops after three digits. A fourth stays in the text and fails the dot check of
        // the next part or the final check for leftovers.
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 3) {
            value = value * 10 + static_cast<unsigned>(text[digits] - '0');
            ++digits;
        }
        // A lone "0" is accepted, but "01" is refused.
        if (digits == 0 || value > 255 || (digits > 1 && text.front() == '0')) return std::nullopt;
        address[part] = static_cast<std::uint8_t>(value);
        text.remove_prefix(digits);
    }
    if (!text.empty()) return std::nullopt;
    return address;
}

std::optional<Ipv6Address> parseIpv6(std::string_view text) {
    const std::size_t gap = text.find("::");
    std::vector<std::uint16_t> groups;
    if (gap == std::string_view::npos) {
        const auto all = parseGroups(text, true);
        if (!all || all->size() != 8) return std::nullopt;
        groups = *all;
    } else {
        const std::string_view before = text.substr(0, gap);
        const std::string_view after = text.substr(gap + 2);
        // A second "::" would make the number of zero groups on each side ambiguous.
        if (after.find("::") != std::string_view::npos) return std::nullopt;
        const auto head = parseGroups(before, false);
        const auto tail = parseGroups(after, true);
        // "::" stands for at least one group of zeros.
        if (!head || !tail || head->size() + tail->size() > 7) return std::nullopt;
        groups = *head;
        // The sum checked above is at most 7, so this only ever lengthens the head. For "fe80::1"
        // the single head group is padded to 7, and the tail brings the total to 8.
        groups.resize(8 - tail->size(), 0);
        groups.insert(groups.end(), tail->begin(), tail->end());
    }
    Ipv6Address address{};
    for (std::size_t i = 0; i < 8; ++i) {
        address[2 * i] = static_cast<std::uint8_t>(groups[i] >> 8);
        address[2 * i + 1] = static_cast<std::uint8_t>(groups[i] & 0xFF);
    }
    return address;
}

bool isPrivateIpv4(const Ipv4Address& a) {
    return a[0] == 10 || a[0] == 127 || (a[0] == 100 && inRange(a[1], 64, 127)) || (a[0] == 169 && a[1] == 254) ||
           (a[0] == 172 && inRange(a[1], 16, 31)) || (a[0] == 192 && a[1] == 168);
}

bool isPrivateIpv6(const Ipv6Address& a) {
    const auto zeroUpTo = [&a](std::size_t end) {
        return std::all_of(a.begin(), a.begin() + end, [](auto b) { return b == 0; });
    };
    if (zeroUpTo(15) && a[15] == 1) return true;
    // In the mapped form ::ffff:a.b.c.d the last four bytes are the IPv4 address, so its ranges
    // decide the answer.
    if (zeroUpTo(10) && a[10] == 0xFF && a[11] == 0xFF) return isPrivateIpv4(Ipv4Address{a[12], a[13], a[14], a[15]});
    // fe80::/10 fixes the first ten bits, which leaves 0x80 to 0xBF for the second byte.
    if (a[0] == 0xFE && inRange(a[1], 0x80, 0xBF)) return true;
    return a[0] == 0xFC || a[0] == 0xFD;
}

bool isPrivateIpv4Bytes(const std::uint8_t* bytes, std::size_t length) {
    return bytes != nullptr && length == 4 && isPrivateIpv4(Ipv4Address{bytes[0], bytes[1], bytes[2], bytes[3]});
}

bool isPrivateIpv6Bytes(const std::uint8_t* bytes, std::size_t length) {
    if (bytes == nullptr || length != 16) return false;
    Ipv6Address address{};
    std::copy(bytes, bytes + 16, address.begin());
    return isPrivateIpv6(address);
}

bool isPrivateHost(std::string_view host) {
    host = text::trimUnicodeWhiteSpace(host);
    while (!host.empty() && host.front() == '[') host.remove_prefix(1);
    while (!host.empty() && host.back() == ']') host.remove_suffix(1);
    if (host.empty()) return false;
    // The zone goes after the brackets, so "[fe80::1%en0]" is read as "fe80::1". Without a "%" the
    // whole text is kept.
    host = host.substr(0, host.find('%'));
    // A public IPv4 address falls through to parseIpv6, which refuses it because a dotted quad
    // alone makes two groups, not eight.
    if (const auto v4 = parseIpv4(host)) {
        if (isPrivateIpv4(*v4)) return true;
    }
    const auto v6 = parseIpv6(host);
    return v6 && isPrivateIpv6(*v6);
}

bool isPrivateIpv4Host(std::string_view host) {
    return host.find(':') == std::string_view::npos && isPrivateHost(host);
}

bool isLanIpv4(std::string_view text) {
    const auto address = parseIpv4(text);
    // The parsed array selects the file-local overload above, so this is not a recursive call.
    return address && isLanIpv4(*address);
}

}  // namespace tolvane::bridge
