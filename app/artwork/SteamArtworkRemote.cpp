/*
 * Downloads artwork when no local source has it, and tells the views about it.
 * fetchAndCacheRemote() goes through the local lookups, claims the app's kind, tries the candidate
 * addresses in order and turns to the store's details last. Each accepted picture goes through
 * downloadAndPersist(), which stores it before announcing it, so that views redrawn by the
 * announcement can find it. prefetchMissing() runs the same fetch from a few worker threads that
 * share one list.
 */
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "app/artwork/ArtKeys.h"
#include "app/artwork/ArtworkNetwork.h"
#include "app/artwork/CustomArtworkStore.h"
#include "app/artwork/ImageFiles.h"
#include "app/artwork/SteamArtwork.h"
#include "app/artwork/SteamArtworkEndpoints.h"
#include "app/threads/Quitting.h"
#include "core/json/JsonReader.h"

namespace tolvane::app::artwork {

namespace {

constexpr qsizetype kSmallestBody = 1024;
constexpr int kLargestRefusedSide = 16;

// Bumps the custom artwork store's revision on the GUI thread, once for every burst of downloads within the
// coalescing interval.
void announceDownload() {
    static std::atomic<bool> pending{false};
    QCoreApplication* application = QCoreApplication::instance();
    // Only the caller that turns the flag from false to true schedules an announcement; downloads
    // that end while it is pending are covered by that one.
    if (application == nullptr || pending.exchange(true)) return;
    // The prefetch threads run no event loop, so the timer has to be started on the application's
    // thread.
    QMetaObject::invokeMethod(
        application,
        [application] {
            QTimer::singleShot(SteamArtwork::kRevisionCoalescingMs, application, [] {
                // Cleared before the bump, so a download that ends during the bump schedules an
                // announcement of its own instead of being lost.
                pending = false;
                CustomArtworkStore::shared().noteArtworkDownloaded();
            });
        },
        Qt::QueuedConnection);
}

// One download: a success status, at least 1024 bytes, a picture larger than 16 pixels both ways. The picture
// is persisted and announced.
QImage downloadAndPersist(const QUrl& address, std::uint32_t appID, bool isHero, std::stop_token abort) {
    const ArtworkAnswer answer = ArtworkNetwork::shared().get(address, abort);
    if (!answer.isSuccess() || answer.body.size() < kSmallestBody) return {};
    QImage picture = readImageData(answer.body);
    // A body that cannot be decoded gives a null image of width 0 and is refused here as well. A
    // picture of 400 by 16 is refused, one of 17 by 17 is kept.
    if (picture.width() <= kLargestRefusedSide || picture.height() <= kLargestRefusedSide) return {};
    SteamArtwork::persistDownload(answer.body, picture, appID, isHero);
    announceDownload();
    return picture;
}

// The header address in the store's details of the app: {"<id>": {"success": true, "data": {"header_image": …}}}.
std::optional<QUrl> headerImageAddress(const QByteArray& body, std::uint32_t appID) {
    const std::optional<json::JsonValue> document =
        json::try_parse_json(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    if (!document || document->as_object() == nullptr) return std::nullopt;
    const json::JsonValue* app = document->get(std::to_string(appID));
    if (app == nullptr || app->as_object() == nullptr) return std::nullopt;
    const json::JsonValue* success = app->get("success");
    if (success == nullptr || success->as_bool() != true) return std::nullopt;
    const json::JsonValue* data = app->get("data");
    const json::JsonValue* header = data != nullptr ? data->get("header_image") : nullptr;
    const std::optional<std::string_view> text = header != nullptr ? header->as_str() : std::nullopt;
    if (!text) return std::nullopt;
    QUrl address(QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())), QUrl::StrictMode);
    // Validity is all that is tested here; whether the address may be fetched is for the caller to
    // ask through acceptsHeaderImage().
    if (!address.isValid()) return std::nullopt;
    return address;
}

}  // namespace

QImage SteamArtwork::fetchAndCacheRemote(std::uint32_t appID, bool preferHero, std::stop_token stop,
                                         std::stop_token abort) {
    const auto stopped = [&] { return stop.stop_requested() || abort.stop_requested(); };
    if (QImage custom = CustomArtworkStore::customImage(steamArtKey(appID)); !custom.isNull()) return custom;
    if (preferHero) {
        if (QImage local = hero(appID); !local.isNull()) return local;
    }
    // This also applies when a hero is preferred: a local header is returned before any hero is
    // downloaded.
    if (QImage local = header(appID); !local.isNull()) return local;
    if (isOffline()) return {};

    const Kind kind = preferHero ? Kind::hero : Kind::header;
    // A second caller does not wait for the first, so a null image can also mean that the same
    // kind is being fetched elsewhere. Hero and header are claimed separately and can be under way
    // together for one app.
    if (!beginRemoteFetch(appID, kind)) return {};
    // Ends the claim on every way out below. It must be created only after the claim has
    // succeeded, or it would release the claim of another thread.
    struct Release {
        std::uint32_t appID;
        Kind kind;
        ~Release() { endRemoteFetch(appID, kind); }
    } release{appID, kind};

    const SteamArtworkEndpoints endpoints = SteamArtworkEndpoints::configured();
    for (const SteamArtCandidate& candidate : endpoints.candidates(appID, preferHero)) {
        if (stopped()) return {};
        if (!candidate.url.isValid()) continue;
        // Only the abort token reaches the download; the stop token is looked at between pictures,
        // which is why a plain stop lets the current one finish.
        if (QImage picture = downloadAndPersist(candidate.url, appID, candidate.isHero, abort); !picture.isNull()) {
            return picture;
        }
    }
    if (stopped()) return {};
    const ArtworkAnswer details = ArtworkNetwork::shared().get(endpoints.appDetails(appID), abort);
    if (!details.isSuccess()) return {};
    const std::optional<QUrl> address = headerImageAddress(details.body, appID);
    // The address comes from the network: only https (or the loopback test host's own http) is fetched.
    if (!address || !endpoints.acceptsHeaderImage(*address)) return {};
    if (stopped()) return {};
    // The store names a header, so the picture is kept as one even when a hero was asked for.
    return downloadAndPersist(*address, appID, false, abort);
}

void SteamArtwork::prefetchMissing(const std::vector<std::uint32_t>& appIDs, int maxConcurrent, std::stop_token stop) {
    if (isOffline()) return;
    std::vector<std::uint32_t> missing;
    std::unordered_set<std::uint32_t> seen;
    for (const std::uint32_t appID : appIDs) {
        // For the list 0, 10, 20, 10 only 10 and 20 are looked up on disk, once each.
        if (appID == 0 || !seen.insert(appID).second) continue;
        if (!hasLocalOrDiskArtwork(appID)) missing.push_back(appID);
    }
    if (missing.empty()) return;

    std::atomic<std::size_t> next{0};
    // The lower bound is applied before the cast, since a negative number would become a huge
    // unsigned one. With 8 allowed and 3 missing, 3 threads start; with 0 allowed, one does.
    const std::size_t workers =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(maxConcurrent, 1)), missing.size());
    // Destroying the threads joins them, which is how the function waits for all fetches. The
    // vector must stay declared after `missing` and `next`, which the threads use by reference, so
    // that it is destroyed before them.
    std::vector<std::jthread> fetchers;
    fetchers.reserve(workers);
    for (std::size_t worker = 0; worker < workers; ++worker) {
        fetchers.emplace_back([&] {
            while (!stop.stop_requested() && !isQuitting()) {
                // The atomic step gives each index to one worker only. The counter may run past
                // the end, and a worker that draws such an index is done.
                const std::size_t index = next++;
                if (index >= missing.size()) return;
                fetchAndCacheRemote(missing[index], false, stop);
            }
        });
    }
}

}  // namespace tolvane::app::artwork
