#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/bridge/StreamingStatus.h"

// What the Sunshine streaming host installed on this machine is doing. Every probe blocks (up to 2 s for a tool,
// 1 s for a port): never call them on the GUI thread. A probe that fails answers false or nothing.
namespace tolvane::app::StreamingProbe {

inline constexpr std::uint16_t kStreamPort = 47989;
inline constexpr std::uint16_t kControlPagePort = 47990;

// The host's program: the first executable "sunshine" on PATH, else in ~/.local/bin.
std::optional<std::string> hostProgram();
// A process of that exact name (any letter case, matched literally) runs; read from the process table, no program
// is started.
bool processRunning(const std::string& name);
// A TCP connection to the IPv4 literal and port is accepted within the time; host names are not looked up.
bool portOpen(std::uint16_t port, const std::string& host, int timeoutMs);
// The Tailscale address from "tailscale ip -4" (the first line, when it is a private IPv4 address).
std::optional<std::string> tailscaleIPv4();

// All of it at once; the ports are probed on 127.0.0.1, the control page's only when the stream port answers.
bridge::StreamingStatus snapshot(std::uint16_t streamPort = kStreamPort,
                                 std::uint16_t controlPagePort = kControlPagePort);

}  // namespace tolvane::app::StreamingProbe
