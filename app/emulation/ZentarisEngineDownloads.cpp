// Fetching the download catalogue's engines and cores, one at a time or every missing one in a batch.
#include <QDesktopServices>
#include <QUrl>

#include "app/emulation/DownloadSelection.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/threads/Background.h"

namespace tolvane::app::emulation {
namespace {

// Fetches catalogue entries in the background and reports their progress as a status text per
// entry id in activeDownloads_. A single download and a batch both go through startDownload, which
// runs performEngineDownload off the owner's thread and hands the result to the caller's
// continuation. A batch is a shared DownloadBatch that continueBatch passes from one finished
// download to the next, so its entries are fetched in order, one at a time. The catalog is
// refreshed after each single install, but only once at the end of a batch.
const QString kDownloading = QStringLiteral("Downloading…");
const QString kInstalled = QStringLiteral("Installed ✓");

QString qtext(const std::string& value) { return QString::fromStdString(value); }

// The match is on the wording and is case-sensitive, so rewording these messages where they are
// made changes when a batch gives up.
bool isNetworkTrouble(const QString& message) {
    return message.contains(QStringLiteral("Wi-Fi")) || message.contains(QStringLiteral("timed out"));
}

}  // namespace

struct ZentarisEngine::DownloadBatch {
    std::vector<ZentDownloadEntry> entries;
    // Index of the first entry not yet started; it equals entries.size() once the last one has
    // been started.
    std::size_t next = 0;
    int installed = 0;
    bool networkTrouble = false;
};

QVariantMap ZentarisEngine::activeDownloadsValue() const {
    QVariantMap statuses;
    for (const auto& [id, status] : activeDownloads_) statuses.insert(qtext(id), status);
    return statuses;
}

void ZentarisEngine::setDownloadStatus(const std::string& entryID, const QString& status) {
    // The lookup adds an empty text for a new id, and a status equal to the stored one emits no
    // signal.
    QString& stored = activeDownloads_[entryID];
    if (stored == status) return;
    stored = status;
    emit activeDownloadsChanged();
}

EngineDownloadSetup ZentarisEngine::downloadSetup(const ZentDownloadEntry& entry) const {
    EngineDownloadSetup setup;
    setup.gitHubBase = gitHubAPIBase();
    setup.forgejoBase = forgejoAPIBase();
    std::vector<ZentDownloadEntry> known =
        downloadCatalog_ ? downloadCatalog_->entries : std::vector<ZentDownloadEntry>{};
    // The entry is added so that its addresses are worked out even when no catalogue is held or
    // the catalogue lacks it; an entry taken from the catalogue is then listed twice.
    known.push_back(entry);
    setup.addresses = downloadAddresses(setup.gitHubBase, setup.forgejoBase, known, allowLoopbackHttpDownloads_);
    setup.timeouts = downloadTimeouts_;
    setup.cancelled = downloadsCancelled_;
    return setup;
}

void ZentarisEngine::startDownload(const ZentDownloadEntry& entry,
                                   std::function<void(ZentarisEngine&, const EngineDownloadResult&)> then) {
    // The setup is built here, as the lambda is created, so the background work uses its own
    // copies of the entry and the setup and reads no engine members.
    inBackground(
        downloads_, this, [entry, setup = downloadSetup(entry)] { return performEngineDownload(entry, setup); },
        [then = std::move(then)](ZentarisEngine& engine, const EngineDownloadResult& result) { then(engine, result); });
}

void ZentarisEngine::downloadEngine(const QString& entryID) {
    if (!downloadCatalog_) return;
    for (const ZentDownloadEntry& entry : downloadCatalog_->entries) {
        if (qtext(entry.id) == entryID) {
            downloadEngine(entry);
            return;
        }
    }
}

void ZentarisEngine::downloadEngine(const ZentDownloadEntry& entry) {
    const QString name = qtext(entry.name);
    if (entry.download_kind == "builtin") {
        setBanner(QStringLiteral("%1 is already built directly into Tolvane.").arg(name));
        return;
    }
    if (entry.download_kind == "source_build") {
        const QUrl page(qtext(entry.release_page_url), QUrl::StrictMode);
        // An address without a scheme counts as relative, and it is dropped with no banner.
        if (!page.isValid() || page.isRelative()) return;
        QDesktopServices::openUrl(page);
        setBanner(QStringLiteral("Opened official companion repository for %1.").arg(name));
        return;
    }
    const auto running = activeDownloads_.find(entry.id);
    // The status text doubles as the guard against a second start: "Downloading…" blocks it, while
    // "Installed ✓" lets the entry be fetched again.
    if (running != activeDownloads_.end() && running->second.startsWith(QStringLiteral("Downloading"))) return;
    setDownloadStatus(entry.id, kDownloading);
    setBanner(QStringLiteral("Downloading %1…").arg(name));
    // The id and name are copied because entry may refer into downloadCatalog_, which can be
    // replaced before the result arrives.
    startDownload(entry, [id = entry.id, name](ZentarisEngine& engine, const EngineDownloadResult& result) {
        if (!result.installed) {
            engine.setDownloadStatus(id, result.message);
            engine.setBanner(name + QStringLiteral(": ") + result.message);
            return;
        }
        engine.setDownloadStatus(id, kInstalled);
        engine.setBanner(result.message);
        engine.refreshCatalog(true);
    });
}

void ZentarisEngine::downloadAllMissingEngines() {
    // The flag stays set until continueBatch ends the batch, so a second request meanwhile changes
    // nothing.
    if (isDownloadingAll_) return;
    auto batch = std::make_shared<DownloadBatch>();
    if (downloadCatalog_) {
        for (const ZentDownloadEntry& entry : downloadCatalog_->entries) {
            if (isMissingDownload(entry)) batch->entries.push_back(entry);
        }
    }
    const std::size_t count = batch->entries.size();
    if (count == 0) {
        setBanner(QStringLiteral("All downloadable console engines and cores are already installed!"));
        return;
    }
    isDownloadingAll_ = true;
    emit isDownloadingAllChanged();
    setBanner(QStringLiteral("Downloading %1 missing console engine%2…")
                  .arg(count)
                  .arg(count == 1 ? QString() : QStringLiteral("s")));
    continueBatch(std::move(batch));
}

// Runs once to start the batch and again after each result. With three entries, the calls that
// find next at 0, 1 and 2 start a download, and the fourth finds 3 and ends the batch.
void ZentarisEngine::continueBatch(std::shared_ptr<DownloadBatch> batch) {
    // If the first of five entries times out, the other four are not tried. If the first installs
    // and the second times out, installed is 1 and the batch goes on to the third.
    const bool givenUp = batch->networkTrouble && batch->installed == 0;
    if (batch->next == batch->entries.size() || givenUp) {
        isDownloadingAll_ = false;
        emit isDownloadingAllChanged();
        refreshCatalog(true);
        setBanner(
            givenUp ? QStringLiteral("Outbound HTTPS (port 443) timed out on this Wi-Fi — switch network or drop local "
                                     ".so/AppImage or program files into Tolvane.")
                    : QStringLiteral("Installed %1 of %2 console engines — catalog synced.")
                          .arg(batch->installed)
                          .arg(batch->entries.size()));
        return;
    }
    // next moves on before the download starts, so the completion finds the following entry. The
    // reference stays valid because the lambda shares ownership of the batch and entries no longer
    // changes.
    const ZentDownloadEntry& entry = batch->entries[batch->next++];
    setDownloadStatus(entry.id, kDownloading);
    startDownload(entry, [batch, id = entry.id](ZentarisEngine& engine, const EngineDownloadResult& result) {
        if (result.installed) {
            ++batch->installed;
            engine.setDownloadStatus(id, kInstalled);
        } else {
            engine.setDownloadStatus(id, result.message);
            if (isNetworkTrouble(result.message)) batch->networkTrouble = true;
        }
        engine.continueBatch(batch);
    });
}

}  // namespace tolvane::app::emulation
