// Looking for console games in the user's folders.
#include <QLocale>

#include "app/emulation/ConsoleFolderScan.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/modelbase/PublishedValue.h"
#include "app/threads/Background.h"

namespace tolvane::app::emulation {

// Scans the given folders, or the default ones when the list is empty, on the libraryCalls_ queue,
// then publishes the games and a summary that also becomes the banner.
void ZentarisEngine::scanForConsoleGames(const QStringList& folders) {
    // One scan at a time: a call during a running scan is dropped, and its folders are not queued.
    if (isScanningDiscs_) return;
    publishValue(this, isScanningDiscs_, true, &ZentarisEngine::isScanningDiscsChanged);
    const QStringList chosen = folders.isEmpty() ? defaultScanFolders() : folders;
    setBanner(scanningBanner(chosen.size()));
    const ZentarisLibrary* lib = &lib_;
    inBackground(
        libraryCalls_, this,
        [lib, chosen, locale = QLocale()] { return scanConsoleFolders(*lib, chosen, scanTitleCollator(locale)); },
        [chosen](ZentarisEngine& engine, std::vector<ZentScannedConsoleItem> games) {
            // The summary is made before the move below, since a moved-from vector no longer has a
            // size to rely on.
            const QString summary = scanSummary(games.size(), chosen);
            engine.scannedGames_ = std::move(games);
            emit engine.scannedGamesChanged();
            publishValue(&engine, engine.isScanningDiscs_, false, &ZentarisEngine::isScanningDiscsChanged);
            publishValue(&engine, engine.lastScanSummary_, summary, &ZentarisEngine::lastScanSummaryChanged);
            engine.setBanner(summary);
        });
}

}  // namespace tolvane::app::emulation
