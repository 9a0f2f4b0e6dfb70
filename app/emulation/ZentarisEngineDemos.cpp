// The library's built-in demos on the stage, and the screenshot mode's still picture.
#include <QPointer>

#include <charconv>
#include <filesystem>
#include <utility>

#include "app/emulation/ZentarisEngine.h"
#include "app/threads/Background.h"
#include "core/host/SystemFacts.h"

namespace tolvane::app::emulation {

// Opens one of the library's demos through worker_, or sets one up as a still picture without
// starting its loop. openDemo takes the next openGeneration_ number, and the outcome returns
// through postToOwner to finishDemoOpen, which puts it on the stage only while that number is
// still the newest. prepareShowcaseFrame takes the other path: it reads the catalogs and scans
// Downloads on the calling thread, waits for the demo and sets the published session fields
// itself.
void ZentarisEngine::openDemo(const QString& systemKey, bool autoStartLoop) {
    const std::uint64_t generation = ++openGeneration_;
    newestOpenPending_ = true;
    watchGamepads();
    QPointer<ZentarisEngine> guard(this);
    worker_->openDemo(systemKey.toStdString(), autoStartLoop, 2,
                      [guard, generation, systemKey, autoStartLoop](OpenOutcome outcome) {
                          postToOwner(guard, [generation, systemKey, autoStartLoop,
                                              outcome = std::move(outcome)](ZentarisEngine& engine) mutable {
                              engine.finishDemoOpen(generation, systemKey, autoStartLoop, std::move(outcome));
                          });
                      });
}

void ZentarisEngine::finishDemoOpen(std::uint64_t generation, const QString& key, bool autoStartLoop,
                                    OpenOutcome outcome) {
    // Two quick calls may take numbers 5 and 6; when the outcome of 5 arrives it goes to
    // dropOvertakenOpen, and newestOpenPending_ stays set because it now speaks for 6.
    if (openGeneration_ != generation) {
        dropOvertakenOpen(outcome);
        return;
    }
    newestOpenPending_ = false;
    stageLostToOvertakenOpen_ = false;
    if (const auto* error = std::get_if<ZentCoreError>(&outcome)) {
        // The demo's open closed the session the stage showed.
        clearStage();
        setBanner(QString::fromStdString(error->message));
        return;
    }
    applyAttachedSession(std::get<AttachedSession>(outcome), "demo:" + key.toStdString(), QString(), autoStartLoop);
}

void ZentarisEngine::readCatalogsNow() {
    // A payload that is absent or does not decode leaves the catalog already held in place.
    if (const auto text = lib_.takeText(lib_.catalog_json())) {
        if (auto catalog = decodeCatalogPayload(*text)) setCatalog(std::move(catalog));
    }
    if (const auto text = lib_.takeText(lib_.download_catalog_json())) {
        if (auto downloads = decodeDownloadCatalogPayload(*text)) setDownloadCatalog(std::move(downloads));
    }
}

void ZentarisEngine::prepareShowcaseFrame() {
    readCatalogsNow();

    const std::filesystem::path downloads = host::homeFolder() / "Downloads";
    std::error_code error;
    // With an empty home the path would be the relative "Downloads", looked up in the working
    // directory. The error_code overload answers false instead of throwing when the folder cannot
    // be examined.
    if (!host::homeFolder().empty() && std::filesystem::is_directory(downloads, error)) {
        const auto text = lib_.takeText(lib_.scan_folder_json(downloads.c_str(), 3, 64));
        if (auto scan = text ? decodeScanResultPayload(*text) : std::nullopt) {
            scannedGames_ = std::move(scan->items);
            emit scannedGamesChanged();
            // to_chars writes no terminating zero, so the text's length is end - count; 24
            // characters hold any 64-bit integer, sign included.
            char count[24];
            const auto end = std::to_chars(count, count + sizeof count, scan->count).ptr;
            lastScanSummary_ = QStringLiteral("Found %1 console game%2 in Downloads.")
                                   .arg(QString::fromLatin1(count, static_cast<int>(end - count)),
                                        scan->count == 1 ? QString() : QStringLiteral("s"));
            emit lastScanSummaryChanged();
            if (!scannedGames_.empty()) resolveBootloader(QString::fromStdString(scannedGames_.front().path), 16, true);
        }
    }

    watchGamepads();
    const std::optional<AttachedSession> shown = worker_->prepareShowcaseDemoSync("gb", 36);
    if (!shown) return;
    // A still picture: shown as running, though the loop never starts, and with no game file to save to.
    publishedAttach_ = shown->attachNumber;
    // Both go together with the new attach number: loadState would otherwise send an earlier
    // session's bytes to the worker under the demo's number, and finishSave would write the demo's
    // snapshot under an earlier game's key.
    currentStateKey_.reset();
    savedStateData_.reset();
    setSessionInfo(shown->info);
    frameSink_.present(shown->firstFrame, true);
    setHasRenderedFrame(!shown->firstFrame.isNull());
    setRunning(true);
    setBanner(QStringLiteral("Zovavov · Built-In %1 · %2 active cores · %3 consoles ready")
                  .arg(QString::fromStdString(shown->info.system_name))
                  .arg(caches_.readyCoresCount)
                  .arg(caches_.readySystemsCount));
}

}  // namespace tolvane::app::emulation
