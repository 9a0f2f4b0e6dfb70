// The tests' main points every outside address the application reaches at the loopback, so that no test of the
// application, whatever it starts, sends anything past this machine.
#include "tests/app/support/OutsideAddresses.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QUrl>

#include <vector>

#include "app/artwork/SteamArtworkEndpoints.h"
#include "app/emulation/DownloadAddresses.h"
#include "app/engine/EnginePages.h"
#include "app/engine/SteamInstaller.h"
#include "app/offline/OfflineCatalog.h"

namespace tolvane::app {
namespace {

TEST(OutsideAddresses, EveryOneTheApplicationReachesIsOnTheLoopbackInTests) {
    const artwork::SteamArtworkEndpoints artwork = artwork::SteamArtworkEndpoints::configured();
    std::vector<QUrl> addresses = {
        OfflineCatalog::Sources::system().storeAddress,
        SteamInstaller::configuredAddress(),
        emulation::gitHubAPIBase(),
        emulation::forgejoAPIBase(),
        EnginePages::crossOver(),
        EnginePages::whisky(),
        artwork.storeHost(),
        artwork.appDetails(730),
    };
    for (const artwork::SteamArtCandidate& candidate : artwork.candidates(730, true))
        addresses.push_back(candidate.url);
    for (const QUrl& address : addresses) {
        EXPECT_TRUE(QHostAddress(address.host()).isLoopback()) << address.toString().toStdString();
    }
}

}  // namespace
}  // namespace tolvane::app
