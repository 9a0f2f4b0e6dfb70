/*
 * Decides which addresses console downloads may use. The two listing bases come from the settings
 * or their defaults, `downloadAddresses` collects hosts from them and from the catalogue, and
 * `allows` then checks an address against the result. Hosts are compared in lower case throughout.
 */
#include "app/emulation/DownloadAddresses.h"

#include "app/platform/network/DownloadAddress.h"
#include "app/settings/Defaults.h"

namespace tolvane::app::emulation {
namespace {

constexpr const char* kGitHubAPIDefault = "https://api.github.com";
constexpr const char* kForgejoAPIDefault = "https://git.ryujinx.app";
// Where GitHub's release download addresses send the file from.
constexpr const char* kGitHubReleaseFileHosts[] = {"objects.githubusercontent.com",
                                                   "release-assets.githubusercontent.com"};

// A setting that is absent, doesn't parse strictly or is refused falls back to the default.
// Passing false means a plain http loopback base is not taken from the settings, whatever
// `allowLoopbackHttp` says elsewhere.
QUrl configuredBase(const prefs::TextKey& key, const char* fallback) {
    if (const auto text = Defaults::read(key)) {
        const QUrl address(*text, QUrl::StrictMode);
        if (platform::isAllowedDownloadAddress(address, false)) return address;
    }
    return QUrl(QString::fromLatin1(fallback));
}

// An address that is absent, malformed or without a host adds nothing. Only the host is kept, so
// port and path play no part in the later comparison.
void addHost(QSet<QString>& hosts, const std::optional<std::string>& address) {
    if (!address) return;
    const QUrl url(QString::fromStdString(*address), QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty()) hosts.insert(url.host().toLower());
}

}  // namespace

bool DownloadAddresses::allows(const QUrl& address) const {
    // Both tests must pass. The host has to match exactly, so a subdomain of a listed host needs
    // an entry of its own.
    return platform::isAllowedDownloadAddress(address, allowLoopbackHttp) && hosts.contains(address.host().toLower());
}

QUrl gitHubAPIBase() { return configuredBase(prefs::kGitHubAPIBase, kGitHubAPIDefault); }
QUrl forgejoAPIBase() { return configuredBase(prefs::kForgejoAPIBase, kForgejoAPIDefault); }

DownloadAddresses downloadAddresses(const QUrl& gitHubBase, const QUrl& forgejoBase,
                                    const std::vector<ZentDownloadEntry>& catalogue, bool allowLoopbackHttp) {
    DownloadAddresses addresses;
    addresses.allowLoopbackHttp = allowLoopbackHttp;
    addHost(addresses.hosts, gitHubBase.toString().toStdString());
    addHost(addresses.hosts, forgejoBase.toString().toStdString());
    // These go in without lower-casing, so the constants themselves must be written in lower case.
    for (const char* host : kGitHubReleaseFileHosts) addresses.hosts.insert(QString::fromLatin1(host));
    for (const ZentDownloadEntry& entry : catalogue) {
        addHost(addresses.hosts, entry.download_url_x86_64);
        addHost(addresses.hosts, entry.download_url_arm64);
        addHost(addresses.hosts, entry.release_page_url);
    }
    return addresses;
}

}  // namespace tolvane::app::emulation
