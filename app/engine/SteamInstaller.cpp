#include "app/engine/SteamInstaller.h"

#include <QNetworkAccessManager>
#include <QTemporaryFile>
#include <system_error>

#include "app/platform/network/DownloadAddress.h"
#include "app/platform/network/HttpFetch.h"
#include "app/settings/Defaults.h"
#include "core/exe/PeImage.h"

namespace tolvane::app::SteamInstaller {

namespace fs = std::filesystem;

namespace {

QString qtPath(const fs::path& path) { return QString::fromStdString(path.string()); }

// Streams the body into `file`; true when the transfer ended without error and, when the server announced a
// length, exactly that many bytes arrived.
bool fetchInto(QTemporaryFile& file, const Download& download) {
    QNetworkAccessManager network;
    platform::HttpFetch request;
    request.address = download.address;
    request.mayRedirectTo = [&download](const QUrl& target) {
        return platform::isAllowedDownloadAddress(target, download.allowLoopbackHttp);
    };
    request.idleTimeoutMs = download.timeoutMs;
    request.totalTimeoutMs = download.timeoutMs;
    request.takeBody = [&file](QByteArrayView piece) { return file.write(piece.data(), piece.size()) == piece.size(); };
    return platform::fetch(network, request).complete && file.flush();
}

}  // namespace

QUrl configuredAddress() {
    if (const auto text = Defaults::read(prefs::kSteamInstallerURL)) {
        const QUrl address(*text, QUrl::StrictMode);
        if (platform::isAllowedDownloadAddress(address, false)) return address;
    }
    return QUrl(QString::fromLatin1(kDefaultAddress));
}

std::optional<fs::path> ensure(const fs::path& folder, const Download& download) {
    const fs::path installer = folder / kFileName;
    std::error_code error;
    fs::create_directories(folder, error);
    if (exe::isWholePeImage(installer)) return installer;
    // A cut-short or foreign file must never be run, nor stand in the way of a new download.
    fs::remove(installer, error);
    if (!platform::isAllowedDownloadAddress(download.address, download.allowLoopbackHttp)) return std::nullopt;

    QTemporaryFile part(qtPath(folder / (std::string(kFileName) + ".XXXXXX.part")));
    if (!part.open()) return std::nullopt;
    if (!fetchInto(part, download)) return std::nullopt;
    part.close();
    if (!exe::isWholePeImage(fs::path(part.fileName().toStdString()))) return std::nullopt;
    fs::rename(fs::path(part.fileName().toStdString()), installer, error);
    if (error) return std::nullopt;
    part.setAutoRemove(false);
    return installer;
}

}  // namespace tolvane::app::SteamInstaller
