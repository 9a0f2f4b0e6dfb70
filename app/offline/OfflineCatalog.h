#pragma once

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "core/offline/OfflineEntry.h"

namespace tolvane::app {

class OfflineStore;

// Which Steam games can be played without a network, learned from the Steam store's categories of each game and
// kept in "tolvane.offline.catalog.v1" across runs. A game is asked about only while it has no entry.
//
// The store's application-details service answers null for several ids at once with the categories filter, so
// the catalogue asks for one id per request, one request at a time and at most one per `spacing`; a 429 or 403
// answer puts the id back and waits, doubling the wait up to `longestBackoff`. Each verdict is stored and
// announced (OfflineStore's version) as it arrives. Requests and their answers live on the GUI thread;
// `entry()` may be called from any thread.
class OfflineCatalog : public QObject {
    Q_OBJECT

public:
    struct Sources {
        // Where the store answers: scheme and host (https; plain http only to a loopback host when allowed).
        QUrl storeAddress;
        bool allowLoopbackHttp = false;
        // The application's offline rule, asked before every request.
        std::function<bool()> isOffline;
        std::chrono::milliseconds spacing{1500};
        std::chrono::milliseconds firstBackoff{15000};
        std::chrono::milliseconds longestBackoff{300000};
        std::chrono::milliseconds timeout{8000};
        OfflineStore* offlineStore = nullptr;

        static Sources system();
    };

    static constexpr std::uint32_t kSteamClientAppID = 228980;

    // The process's one catalogue.
    static OfflineCatalog& shared();

    explicit OfflineCatalog(Sources sources, QObject* parent = nullptr);

    // Queues the ids the catalogue neither knows nor is asking about (never 228980; repeats once) and returns at
    // once. `completion` runs on the GUI thread when every id of this call has been answered or given up; at once
    // when there is nothing to ask or the application is offline.
    void refresh(const std::vector<std::uint32_t>& appIDs, std::function<void()> completion = {});

    // The verdict of a game: a measured exception of the offline rules wins over the cache.
    std::optional<offline::OfflineEntry> entry(std::uint32_t appID) const;

private:
    struct Waiting {
        std::set<std::uint32_t> ids;
        std::function<void()> completion;
    };

    void loadLocked() const;
    void persist();
    void scheduleNext(std::chrono::milliseconds delay);
    void sendNext();
    void answered(std::uint32_t appID, int status, const QByteArray& body);
    // The id's request has ended (answered, or dropped): completions waiting only for ids that are done run.
    void settle(std::uint32_t appID);
    void dropQueue();

    Sources sources_;
    QNetworkAccessManager network_;
    QTimer pacing_;
    QElapsedTimer sinceLastRequest_;
    std::chrono::milliseconds backoff_{0};
    bool requestOpen_ = false;
    std::deque<std::uint32_t> queue_;
    std::vector<Waiting> waiting_;

    mutable std::mutex lock_;
    mutable bool loaded_ = false;
    mutable std::map<std::uint32_t, offline::OfflineEntry> entries_;
    // Ids queued or being asked about; GUI thread only.
    std::set<std::uint32_t> inFlight_;
};

}  // namespace tolvane::app
