#include "app/artwork/ArtworkNetwork.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <future>
#include <memory>

#include "app/threads/Quitting.h"

namespace tolvane::app::artwork {

namespace {

// The body so far and why the transfer was stopped, kept while the reply runs on the network thread.
struct Transfer {
    QByteArray body;
    bool oversized = false;
    QPointer<QNetworkReply> reply;
    std::promise<ArtworkAnswer> answer;
};

}  // namespace

ArtworkNetwork& ArtworkNetwork::shared() {
    // Never destroyed: a prefetch may still be waiting on it while the process exits.
    static auto* network = new ArtworkNetwork;
    return *network;
}

ArtworkNetwork::ArtworkNetwork() {
    thread_.setObjectName(QStringLiteral("ArtworkNetwork"));
    context_ = new QObject;
    context_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
    thread_.start();
    QMetaObject::invokeMethod(
        context_,
        [this] {
            manager_ = new QNetworkAccessManager(context_);
            auto* cache = new QNetworkDiskCache(manager_);
            cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                     QStringLiteral("/SteamArtwork"));
            cache->setMaximumCacheSize(kDiskCacheBudget);
            manager_->setCache(cache);
            manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
            manager_->setTransferTimeout(static_cast<int>(kTransferTimeout.count()));
        },
        Qt::BlockingQueuedConnection);
    // Every transfer is aborted in one pass at quit, its host lookup and connection attempt included: aborted one
    // at a time, each freed connection would first start a request still waiting for one.
    abortAtQuit_.emplace(quitToken(), [this] {
        QMetaObject::invokeMethod(
            context_,
            [this] {
                for (QNetworkReply* reply : manager_->findChildren<QNetworkReply*>()) reply->abort();
            },
            Qt::QueuedConnection);
    });
}

ArtworkNetwork::~ArtworkNetwork() {
    abortAtQuit_.reset();
    thread_.quit();
    thread_.wait();
}

ArtworkAnswer ArtworkNetwork::get(const QUrl& address, std::stop_token stop) {
    // Nothing new starts once the application quits.
    if (isQuitting() || stop.stop_requested()) return {};
    auto transfer = std::make_shared<Transfer>();
    std::future<ArtworkAnswer> answer = transfer->answer.get_future();
    QMetaObject::invokeMethod(
        context_,
        [this, address, transfer] {
            if (isQuitting()) {
                transfer->answer.set_value({});
                return;
            }
            QNetworkRequest request(address);
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
            request.setTransferTimeout(static_cast<int>(kTransferTimeout.count()));
            QNetworkReply* reply = manager_->get(request);
            transfer->reply = reply;
            const auto refuseOversized = [reply, transfer](qint64 size) {
                if (size <= kLargestBody || transfer->oversized) return;
                transfer->oversized = true;
                reply->abort();
            };
            QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuseOversized] {
                const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                if (length.isValid()) refuseOversized(length.toLongLong());
            });
            QObject::connect(reply, &QIODevice::readyRead, reply, [reply, transfer, refuseOversized] {
                if (transfer->oversized) return;
                transfer->body += reply->readAll();
                refuseOversized(transfer->body.size());
            });
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, transfer] {
                ArtworkAnswer result;
                if (!transfer->oversized && reply->error() == QNetworkReply::NoError) {
                    transfer->body += reply->readAll();
                    result.complete = transfer->body.size() <= kLargestBody;
                    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                    if (result.complete) result.body = std::move(transfer->body);
                }
                transfer->body.clear();
                transfer->answer.set_value(std::move(result));
                reply->deleteLater();
            });
            // The whole transfer is bounded too, not only its silent stretches.
            QTimer::singleShot(kResourceTimeout, reply, [reply] { reply->abort(); });
        },
        Qt::QueuedConnection);
    // Queued behind the request, so the reply exists when the abort runs (unless it already finished).
    const std::stop_callback abortOnStop(stop, [this, transfer] {
        QMetaObject::invokeMethod(
            context_,
            [transfer] {
                if (transfer->reply) transfer->reply->abort();
            },
            Qt::QueuedConnection);
    });
    try {
        return answer.get();
    } catch (const std::future_error&) {
        return {};  // the network stopped with the process before the transfer ended
    }
}

}  // namespace tolvane::app::artwork
