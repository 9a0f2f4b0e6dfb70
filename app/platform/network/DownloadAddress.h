#pragma once

#include <QUrl>

namespace tolvane::app::platform {

// Whether a download (or a redirect) may go to `address`: https, or http to a loopback host when allowed (tests
// serve their files themselves).
bool isAllowedDownloadAddress(const QUrl& address, bool allowLoopbackHttp);

}  // namespace tolvane::app::platform
