#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

class QNetworkAccessManager;

namespace tolvane::app::platform {

// One GET whose body is handed over piece by piece as it arrives, never held whole in memory.
struct HttpFetch {
    QUrl address;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    // Whether a redirect may go to an address; every other redirect stops the transfer.
    std::function<bool(const QUrl&)> mayRedirectTo;
    // The transfer stops when no byte came for `idleTimeoutMs`, or when it has run for `totalTimeoutMs`.
    int idleTimeoutMs = 30000;
    int totalTimeoutMs = 300000;
    // Takes each piece of a body answered with a 2xx status (other bodies are not read); false stops the
    // transfer.
    std::function<bool(QByteArrayView)> takeBody;
    // Looked at now and then while the transfer runs: once set, or once the application quits, the transfer stops.
    const std::atomic<bool>* cancelled = nullptr;
};

struct HttpFetchResult {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    // The status of the last answer (0 when none came).
    int httpStatus = 0;
    bool timedOut = false;
    bool redirectRefused = false;
    bool bodyRefused = false;
    bool cancelled = false;
    // A 2xx answer whose body arrived without error and, when its length was announced, at that length.
    bool complete = false;
};

// Runs the request to its end on the calling thread (its own event loop): call it off the GUI thread.
HttpFetchResult fetch(QNetworkAccessManager& network, const HttpFetch& request);

}  // namespace tolvane::app::platform
