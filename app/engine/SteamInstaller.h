#pragma once

#include <QUrl>
#include <filesystem>
#include <optional>

namespace tolvane::app::SteamInstaller {

inline constexpr char kFileName[] = "SteamSetup.exe";
// The address used when the preference names none, or one that is not allowed.
inline constexpr char kDefaultAddress[] = "https://cdn.akamai.steamstatic.com/client/installer/SteamSetup.exe";
inline constexpr int kDownloadTimeoutMs = 120000;

struct Download {
    QUrl address;
    // Plain http is refused except to a loopback address, and only when this is set (tests serve the file
    // themselves).
    bool allowLoopbackHttp = false;
    int timeoutMs = kDownloadTimeoutMs;
};

// The address from the preferences when it is an https address, else the default.
QUrl configuredAddress();

// The installer in `folder`, ready to run: an existing whole PE image is kept; anything else there is
// removed and the installer downloaded again. The download goes to a temporary file in the same folder and
// is renamed into place only when it arrived whole (the announced length, if any, and a whole PE image).
// Absent when it could not be had. Blocking (it runs its own event loop): call it off the GUI thread.
std::optional<std::filesystem::path> ensure(const std::filesystem::path& folder, const Download& download);

}  // namespace tolvane::app::SteamInstaller
