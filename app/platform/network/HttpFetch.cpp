#include "app/platform/network/HttpFetch.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "app/threads/Quitting.h"

namespace tolvane::app::platform {
namespace {

// How much of the body the network may read ahead of the consumer.
constexpr qint64 kReadAhead = 4 << 20;
// The network hands the body over in pieces of a few kilobytes, and each read that empties its buffer makes it
// ask for more across threads: the body is read once this much has gathered (or at its end), which keeps those
// round trips few.
constexpr qint64 kGatheredBytes = 1 << 20;
// How much of it the consumer is handed at a time: small enough to stay in the processor's cache while the
// consumer digests it and copies it on to a file, large enough to keep its writes few.
constexpr qint64 kPieceBytes = 128 << 10;
// How often the transfer looks at how long it has waited for data and whether it was cancelled: a clock read
// per arrival is cheap, restarting a timer for each of the thousands of pieces a large body comes in is not.
constexpr int kWatchMs = 100;

bool isSuccess(int status) { return status >= 200 && status < 300; }

}  // namespace

HttpFetchResult fetch(QNetworkAccessManager& network, const HttpFetch& request) {
    HttpFetchResult result;
    QNetworkRequest networkRequest(request.address);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    for (const auto& [name, value] : request.headers) networkRequest.setRawHeader(name, value);
    QNetworkReply* reply = network.get(networkRequest);
    reply->setReadBufferSize(kReadAhead);

    QEventLoop loop;
    QElapsedTimer sinceData;
    QTimer total;
    total.setSingleShot(true);
    QTimer watch;
    watch.setInterval(kWatchMs);
    const auto stop = [reply](bool& reason) {
        reason = true;
        reply->abort();
    };
    QObject::connect(&total, &QTimer::timeout, reply, [&] { stop(result.timedOut); });
    QObject::connect(&watch, &QTimer::timeout, reply, [&] {
        // The application's quit cancels every transfer as its caller's own cancel does.
        if ((request.cancelled && request.cancelled->load()) || isQuitting()) {
            stop(result.cancelled);
        } else if (sinceData.hasExpired(request.idleTimeoutMs)) {
            stop(result.timedOut);
        }
    });
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& target) {
        sinceData.restart();
        if (request.mayRedirectTo && request.mayRedirectTo(target)) {
            emit reply->redirectAllowed();
        } else {
            stop(result.redirectRefused);
        }
    });
    qint64 bodyBytes = 0;
    // What has gathered is taken out of the reply in one read, which hands the whole read-ahead back to the
    // network at once: read piece by piece, the network learns of the room only after the last piece, and waits
    // while the consumer digests all the others. One buffer serves every read: a new array each time would cost
    // an allocation of the read-ahead per arrival.
    std::vector<char> gathered;
    const auto status = [reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    const auto drain = [&](bool atEnd) {
        sinceData.restart();
        if (!isSuccess(status())) {
            reply->skip(reply->bytesAvailable());
            return;
        }
        if (!atEnd && reply->bytesAvailable() < kGatheredBytes) return;
        while (reply->bytesAvailable() > 0) {
            const qint64 wanted = std::min(reply->bytesAvailable(), kReadAhead);
            if (static_cast<qint64>(gathered.size()) < wanted) gathered.resize(static_cast<std::size_t>(wanted));
            const qint64 got = reply->read(gathered.data(), wanted);
            if (got <= 0) return;
            for (qint64 at = 0; at < got; at += kPieceBytes) {
                const qint64 size = std::min(kPieceBytes, got - at);
                bodyBytes += size;
                if (!request.takeBody(QByteArrayView(gathered.data() + at, size))) {
                    stop(result.bodyRefused);
                    return;
                }
            }
        }
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&] { sinceData.restart(); });
    QObject::connect(reply, &QIODevice::readyRead, reply, [&] { drain(false); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    sinceData.start();
    total.start(request.totalTimeoutMs);
    watch.start();
    if (!reply->isFinished()) loop.exec();
    if (reply->isOpen() && !result.bodyRefused && reply->error() == QNetworkReply::NoError) drain(true);

    result.httpStatus = status();
    result.error = reply->error();
    result.errorText = reply->errorString();
    // A body the network decoded (compressed on the wire) is not measured against the wire's length.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    const bool wholeLength =
        !announced.isValid() || !(encoding.isEmpty() || encoding == "identity") || announced.toLongLong() == bodyBytes;
    result.complete = result.error == QNetworkReply::NoError && !result.timedOut && !result.bodyRefused &&
                      !result.cancelled && !result.redirectRefused && isSuccess(result.httpStatus) && wholeLength;
    reply->deleteLater();
    return result;
}

}  // namespace tolvane::app::platform
