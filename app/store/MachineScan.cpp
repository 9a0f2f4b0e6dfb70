#include "app/store/MachineScan.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include "core/host/HostProbe.h"
#include "core/stores/ExternalStoreManifests.h"

namespace tolvane::app {

namespace {

// The virtual machine launcher application, looked for where macOS keeps applications.
const QString kSteamOSLauncherPath = QStringLiteral("/Applications/ZI Dorad Oruvuriv.app");

}  // namespace

ScanResult scanMachine(const std::function<model::HostSnapshot()>& hostSnapshot) {
    ScanResult result;
    const std::filesystem::path home = QDir::homePath().toStdString();

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    result.externalGames = stores::discoverInstalledGames(
        stores::ExternalStoreLocations::forHome(home), [&collator](std::string_view a, std::string_view b) {
            return collator.compare(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())),
                                    QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()))) < 0;
        });
    result.vmInstalled = QFileInfo::exists(kSteamOSLauncherPath);
    result.freeGB = host::freeGB(home.string());
    result.host = hostSnapshot();
    return result;
}

}  // namespace tolvane::app
