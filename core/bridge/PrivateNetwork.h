#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Which addresses belong to the user's own networks. The bridge admits only such peers; the streaming page offers
// only such addresses. Host names are never private: no name is looked up.
namespace tolvane::bridge {

using Ipv4Address = std::array<std::uint8_t, 4>;
using Ipv6Address = std::array<std::uint8_t, 16>;

// The strict dotted quad: four decimal parts 0-255 without leading zeros, signs or anything else.
std::optional<Ipv4Address> parseIpv4(std::string_view text);
// The textual form of RFC 4291 section 2.2: up to eight groups of 1-4 hexadecimal digits, one "::", an optional
// dotted-quad tail; no zone and no brackets.
std::optional<Ipv6Address> parseIpv6(std::string_view text);

// 10/8, 127/8, 100.64/10 (carrier-grade NAT, the Tailscale overlay), 169.254/16, 172.16/12 and 192.168/16.
bool isPrivateIpv4(const Ipv4Address& address);
// ::1, IPv4-mapped private addresses, fe80::/10 and fc00::/7.
bool isPrivateIpv6(const Ipv6Address& address);

// Exactly 4 (or 16) bytes in network order forming a private address.
bool isPrivateIpv4Bytes(const std::uint8_t* bytes, std::size_t length);
bool isPrivateIpv6Bytes(const std::uint8_t* bytes, std::size_t length);

// An address text, trimmed, with brackets and a "%zone" suffix ignored, that is a private IPv4 or IPv6 address.
bool isPrivateHost(std::string_view host);
// As isPrivateHost, for texts without a colon only (so only IPv4 addresses).
bool isPrivateIpv4Host(std::string_view host);
// A dotted quad exactly (nothing trimmed) in 10/8, 172.16/12 or 192.168/16.
bool isLanIpv4(std::string_view text);

}  // namespace tolvane::bridge
