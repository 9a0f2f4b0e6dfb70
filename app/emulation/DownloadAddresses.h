#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

#include <vector>

#include "app/zentaris/ZentarisRecords.h"

namespace tolvane::app::emulation {

// Where console engine and core downloads may go: https (plain http only to a loopback host, and only where a
// test allows it) to one of a fixed set of hosts. The listings, the assets they name and every redirect are
// held to it.
struct DownloadAddresses {
    QSet<QString> hosts;  // lower case
    bool allowLoopbackHttp = false;

    bool allows(const QUrl& address) const;
};

// The two release listings' bases from the settings (an https address, else the default).
QUrl gitHubAPIBase();
QUrl forgejoAPIBase();

// The hosts of the two listing bases, of every address in the download catalogue, and the hosts GitHub
// serves release files from (its download addresses redirect there).
DownloadAddresses downloadAddresses(const QUrl& gitHubBase, const QUrl& forgejoBase,
                                    const std::vector<ZentDownloadEntry>& catalogue, bool allowLoopbackHttp);

}  // namespace tolvane::app::emulation
