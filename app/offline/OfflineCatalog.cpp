/*
 * Learns games' offline verdicts from the Steam store and keeps them in memory and in the
 * preferences. refresh queues unknown ids, and a single-shot timer sends them one request at a
 * time. Each answer goes through answered, which stores what was learned and settles the id or,
 * when refused, puts it back. A refresh's completion runs once all the ids it queued have settled,
 * whether or not anything was learned. lock_ guards the entries, as entry may be called from other
 * threads.
 */
#include "app/offline/OfflineCatalog.h"

#include "app/offline/GuiThread.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <algorithm>

#include "app/crossover/SteamStart.h"
#include "app/offline/OfflineStore.h"
#include "app/platform/network/DownloadAddress.h"
#include "app/settings/Defaults.h"

namespace tolvane::app {
namespace {

constexpr char kDefaultStoreAddress[] = "https://store.steampowered.com";

QUrl configuredStoreAddress() {
    if (const auto text = Defaults::read(prefs::kSteamStoreURL)) {
        const QUrl address(*text, QUrl::StrictMode);
        // A stored address counts only if it passes the download check with loopback HTTP
        // disallowed; otherwise the built-in store address is used.
        if (platform::isAllowedDownloadAddress(address, false)) return address;
    }
    return QUrl(QString::fromLatin1(kDefaultStoreAddress));
}

bool isRefusal(int status) { return status == 429 || status == 403; }

}  // namespace

OfflineCatalog::Sources OfflineCatalog::Sources::system() {
    Sources sources;
    sources.storeAddress = configuredStoreAddress();
    sources.isOffline = [] { return CrossOverEngine::isOffline(); };
    sources.offlineStore = &OfflineStore::shared();
    return sources;
}

OfflineCatalog& OfflineCatalog::shared() {
    static OfflineCatalog* catalog = onGuiThread(new OfflineCatalog(Sources::system()));
    return *catalog;
}

OfflineCatalog::OfflineCatalog(Sources sources, QObject* parent) : QObject(parent), sources_(std::move(sources)) {
    pacing_.setSingleShot(true);
    connect(&pacing_, &QTimer::timeout, this, &OfflineCatalog::sendNext);
}

// The caller must hold lock_. loaded_ is set before the read, so an absent stored catalogue is not
// looked up again on every call.
void OfflineCatalog::loadLocked() const {
    if (loaded_) return;
    loaded_ = true;
    const auto stored = Defaults::read(prefs::kOfflineCatalog);
    if (!stored) return;
    // A repeated id keeps its last entry, as a later write would have replaced it.
    for (offline::OfflineEntry& entry : offline::decodeOfflineEntries(*stored)) {
        entries_.insert_or_assign(entry.appID, std::move(entry));
    }
}

std::optional<offline::OfflineEntry> OfflineCatalog::entry(std::uint32_t appID) const {
    std::optional<offline::OfflineEntry> cached;
    {
        std::lock_guard guard(lock_);
        loadLocked();
        if (const auto found = entries_.find(appID); found != entries_.end()) cached = found->second;
    }
    // A known exception overrides the learned verdict and note, while the categories still come
    // from the learned entry if there is one.
    if (const auto known = offline::knownException(appID)) {
        return offline::OfflineEntry{appID, known->verdict, cached ? cached->categories : std::vector<std::string>(),
                                     known->note};
    }
    return cached;
}

// Queues only ids that are neither stored nor already in flight, and the completion waits for
// those alone. For {400, 500, 500} with 400 stored, 500 is queued once. If nothing is left to
// queue, or the application is offline, the completion runs before this returns.
void OfflineCatalog::refresh(const std::vector<std::uint32_t>& appIDs, std::function<void()> completion) {
    if (sources_.isOffline && sources_.isOffline()) {
        if (completion) completion();
        return;
    }
    Waiting waiting{{}, std::move(completion)};
    {
        std::lock_guard guard(lock_);
        loadLocked();
        for (const std::uint32_t appID : appIDs) {
            if (appID == kSteamClientAppID || entries_.contains(appID) || inFlight_.contains(appID)) continue;
            // Marked at once, so a repeat later in the same list or in another refresh is skipped.
            inFlight_.insert(appID);
            queue_.push_back(appID);
            waiting.ids.insert(appID);
        }
    }
    if (waiting.ids.empty()) {
        if (waiting.completion) waiting.completion();
        return;
    }
    waiting_.push_back(std::move(waiting));
    // An open request or a running timer reaches the new ids by itself; scheduling here as well
    // would restart the timer and could cut a backoff short.
    if (!requestOpen_ && !pacing_.isActive()) scheduleNext(std::chrono::milliseconds(0));
}

void OfflineCatalog::scheduleNext(std::chrono::milliseconds delay) {
    if (sinceLastRequest_.isValid()) {
        const auto sinceLast = std::chrono::milliseconds(sinceLastRequest_.elapsed());
        // Keeps requests at least `spacing` apart, measured from the start of the last one. With a
        // spacing of 1500 ms and 400 ms elapsed, a delay of 0 becomes 1100 ms; after 2000 ms it
        // stays 0.
        delay = std::max(delay, sources_.spacing - sinceLast);
    }
    pacing_.start(std::max(delay, std::chrono::milliseconds(0)));
}

void OfflineCatalog::sendNext() {
    if (requestOpen_ || queue_.empty()) return;
    if (sources_.isOffline && sources_.isOffline()) {
        // Settling the queued ids lets the waiting completions run instead of hanging until the
        // network returns.
        dropQueue();
        return;
    }
    const std::uint32_t appID = queue_.front();
    queue_.pop_front();
    QUrl address = sources_.storeAddress;
    address.setPath(QStringLiteral("/api/appdetails"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("filters"), QStringLiteral("categories"));
    query.addQueryItem(QStringLiteral("cc"), QStringLiteral("us"));
    query.addQueryItem(QStringLiteral("l"), QStringLiteral("en"));
    query.addQueryItem(QStringLiteral("appids"), QString::number(appID));
    address.setQuery(query);
    if (!platform::isAllowedDownloadAddress(address, sources_.allowLoopbackHttp)) {
        // Nothing was sent, so the id settles without an entry and the queue moves on.
        settle(appID);
        if (!queue_.empty()) scheduleNext(std::chrono::milliseconds(0));
        return;
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(static_cast<int>(sources_.timeout.count()));
    // A redirect would leave the store's host, which this request was never allowed to do.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    requestOpen_ = true;
    sinceLastRequest_.start();
    QNetworkReply* reply = network_.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, appID] {
        reply->deleteLater();
        // A request that got no HTTP answer, such as a timeout, has no status and reads as 0. That
        // is not a refusal, so the id is settled rather than retried.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answered(appID, status, reply->readAll());
    });
}

void OfflineCatalog::answered(std::uint32_t appID, int status, const QByteArray& body) {
    requestOpen_ = false;
    if (isRefusal(status)) {
        // The store is pacing us: the id goes back to the front and the next request waits longer.
        queue_.push_front(appID);
        // The wait doubles with each refusal in a row up to the longest one: a first backoff of 10
        // s and a limit of 60 s would give 10, 20, 40, 60, 60.
        backoff_ = backoff_.count() == 0 ? sources_.firstBackoff : std::min(backoff_ * 2, sources_.longestBackoff);
        scheduleNext(backoff_);
        return;
    }
    // Any answer other than a refusal ends the run, so the next refusal starts again from the
    // first backoff.
    backoff_ = std::chrono::milliseconds(0);
    const std::vector<offline::OfflineEntry> learned =
        offline::entriesFromAppDetails(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    if (!learned.empty()) {
        {
            std::lock_guard guard(lock_);
            for (const offline::OfflineEntry& entry : learned) entries_.insert_or_assign(entry.appID, entry);
        }
        persist();
        // Comes after the lock is released and the entries are stored, so a listener that calls
        // entry in response can take the lock and finds the new verdict.
        if (sources_.offlineStore != nullptr) sources_.offlineStore->bump();
    }
    settle(appID);
    if (!queue_.empty()) scheduleNext(std::chrono::milliseconds(0));
}

// Copies the entries under the lock and encodes and writes them outside it, so readers wait only
// for the copy.
void OfflineCatalog::persist() {
    std::vector<offline::OfflineEntry> snapshot;
    {
        std::lock_guard guard(lock_);
        snapshot.reserve(entries_.size());
        for (const auto& [appID, entry] : entries_) snapshot.push_back(entry);
    }
    Defaults::write(prefs::kOfflineCatalog, offline::encodeOfflineEntries(snapshot));
}

// Ends an id's wait, with or without an entry. Once it has left inFlight_, a later refresh may
// queue it again if nothing was learned.
void OfflineCatalog::settle(std::uint32_t appID) {
    inFlight_.erase(appID);
    std::vector<std::function<void()>> done;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        it->ids.erase(appID);
        if (it->ids.empty()) {
            if (it->completion) done.push_back(std::move(it->completion));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    // Run after the loop because a completion may call refresh, which adds to waiting_ and could
    // invalidate the iterator.
    for (const auto& completion : done) completion();
}

void OfflineCatalog::dropQueue() {
    // Offline now: what was not asked yet is asked again by the next refresh.
    while (!queue_.empty()) {
        const std::uint32_t appID = queue_.front();
        queue_.pop_front();
        settle(appID);
    }
}

}  // namespace tolvane::app
