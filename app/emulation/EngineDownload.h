#pragma once

#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>

#include "app/emulation/DownloadAddresses.h"
#include "app/zentaris/ZentarisRecords.h"

namespace tolvane::app::emulation {

// The time a download may wait for data (the GitHub listing longer), and the cap on a whole download.
struct DownloadTimeouts {
    int idleMs = 18000;
    int gitHubListingIdleMs = 60000;
    int totalMs = 300000;
};

struct EngineDownloadSetup {
    QUrl gitHubBase;
    QUrl forgejoBase;
    DownloadAddresses addresses;
    DownloadTimeouts timeouts;
    // Set when the engine goes: a running download stops soon after.
    std::shared_ptr<const std::atomic<bool>> cancelled;
};

struct EngineDownloadResult {
    bool installed = false;
    // The success text for the banner, or the failure message.
    QString message;
};

// The message of every time-out, refused or unknown host, lost connection and TLS failure.
inline constexpr const char* kNetworkTrouble =
    "HTTPS timed out on this Wi-Fi — switch network or drop a local .so/AppImage or program here.";

// Fetches one catalogue entry and installs it into its `install_target_dir` as `dest_filename`: a core as the
// first ".so" of its archive, an engine as the AppImage it is or holds, else as the folder holding a program
// named `dest_filename`. The payload is checked against the digest its listing publishes; the installed
// item replaces the old one in one step and its SHA-256 is recorded beside it as "<dest_filename>.sha256".
// Blocking, with an event loop of its own: call it off the GUI thread.
EngineDownloadResult performEngineDownload(const ZentDownloadEntry& entry, const EngineDownloadSetup& setup);

}  // namespace tolvane::app::emulation
