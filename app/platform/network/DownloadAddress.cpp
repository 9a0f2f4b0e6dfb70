/*
 * Tests an address from the general to the special: a valid URL with a host, then https to any
 * host, then http where the caller allows it and the host is loopback.
 */
#include "app/platform/network/DownloadAddress.h"

#include <QHostAddress>

namespace tolvane::app::platform {

namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

bool isAllowedDownloadAddress(const QUrl& address, bool allowLoopbackHttp) {
    if (!address.isValid() || address.host().isEmpty()) return false;
    if (address.scheme() == QLatin1String("https")) return true;
    return allowLoopbackHttp && address.scheme() == QLatin1String("http") && isLoopbackHost(address.host());
}

}  // namespace tolvane::app::platform
