#pragma once

#include <cstdlib>

// The browser engine as the tests start it: no sandbox (the tests often run as root), none of its own background
// traffic, and no host name resolved by the system. "localhost" and its subdomains are answered as 127.0.0.1 and
// every other name as not found, so the engine's resolver never probes for a route to the outside (its IPv6 check
// connects to a public name server), while the loopback sites the tests serve load under both names.
namespace tolvane::testing {

inline constexpr char kLoopbackWebEngineFlags[] =
    "--disable-background-networking --disable-component-update --disable-sync --no-first-run "
    "--disable-domain-reliability --disable-breakpad "
    "--host-resolver-rules=\"MAP localhost 127.0.0.1, MAP *.localhost 127.0.0.1, MAP * ~NOTFOUND, EXCLUDE 127.0.0.1\"";

// Before the engine starts: the engine reads both variables once, when its first profile is made. The engine splits
// its flags at spaces outside double quotes.
inline void keepWebEngineOnLoopback() {
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", kLoopbackWebEngineFlags, 1);
}

}  // namespace tolvane::testing
