/*
 * Answers image addresses by downloading in the provider's own thread pool and finishing each
 * response on the thread it lives on. requestImageResponse parses the address, a pool task
 * downloads and scales, and a queued call hands the picture to finish. Two stop signals reach the
 * task: the response's own, set by cancel, and closing_, which all downloads of the provider
 * share.
 */
#include "app/artwork/SteamArtFetchProvider.h"

#include <QMetaObject>
#include <QQuickTextureFactory>
#include <QUrlQuery>

#include <optional>
#include <stop_token>

#include "app/artwork/ArtImageProvider.h"
#include "app/artwork/SteamArtViews.h"

namespace tolvane::app::artwork {

namespace {

class FetchResponse : public QQuickImageResponse {
public:
    QQuickTextureFactory* textureFactory() const override {
        return QQuickTextureFactory::textureFactoryForImage(picture_);
    }
    // Only asks for the stop; finished is still emitted by finish, so the response has to live
    // until then.
    void cancel() override { stop_.request_stop(); }

    std::stop_token stopToken() const { return stop_.get_token(); }
    // Called on the response's own thread once the download ended.
    void finish(const QImage& picture) {
        // A cancel may arrive between the end of the download and this queued call, so it is
        // checked again here.
        if (!stop_.stop_requested()) picture_ = picture;
        emit finished();
    }

private:
    std::stop_source stop_;
    QImage picture_;
};

}  // namespace

SteamArtFetchProvider::SteamArtFetchProvider() { pool_.setMaxThreadCount(kConcurrentFetches); }

SteamArtFetchProvider::~SteamArtFetchProvider() {
    // Requested before the wait, which would otherwise last until the running and queued downloads
    // ended by themselves.
    closing_.request_stop();
    pool_.waitForDone();
}

QQuickImageResponse* SteamArtFetchProvider::requestImageResponse(const QString& id, const QSize& requestedSize) {
    auto* response = new FetchResponse;
    // For steam?app=123&view=hero the mark is at 5: "steam" stands before it and the query after
    // it.
    const qsizetype mark = id.indexOf(QLatin1Char('?'));
    const std::optional<SteamViewRequest> request = mark < 0 || id.left(mark) != QLatin1String("steam")
                                                        ? std::nullopt
                                                        : steamViewRequest(QUrlQuery(id.mid(mark + 1)));
    if (!request) {
        // Queued, so that finished is emitted only after the caller has received the response and
        // can connect to it.
        QMetaObject::invokeMethod(
            response, [response] { response->finish({}); }, Qt::QueuedConnection);
        return response;
    }
    // The response lives until it finished: whoever asked deletes it only after `finished`.
    pool_.start(
        [response, stop = response->stopToken(), closing = closing_.get_token(), request = *request, requestedSize] {
            const QImage picture = ArtImageProvider::scaledToCover(
                fetchSteamViewPicture(request.view, request.appID, stop, closing), requestedSize);
            QMetaObject::invokeMethod(
                response, [response, picture] { response->finish(picture); }, Qt::QueuedConnection);
        });
    return response;
}

}  // namespace tolvane::app::artwork
