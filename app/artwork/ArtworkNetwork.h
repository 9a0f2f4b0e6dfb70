#pragma once

#include <QByteArray>
#include <QThread>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>

class QNetworkAccessManager;
class QObject;

// The downloads of the artwork layer: one network access manager on its own thread, shared by every caller. A
// request gives up after 8 s without progress and is aborted 12 s after it started; answers come from the disk
// cache (64 MiB, oldest out first) when it holds them; a redirect never goes to a less safe scheme; a body over
// 16 MiB is aborted. Qt opens at most six connections a host.
namespace tolvane::app::artwork {

struct ArtworkAnswer {
    // The transfer finished without error (a refused, cut, aborted or oversized one did not).
    bool complete = false;
    int status = 0;
    QByteArray body;

    bool isSuccess() const { return complete && status >= 200 && status <= 299; }
};

class ArtworkNetwork {
public:
    static constexpr std::chrono::milliseconds kTransferTimeout{8000};
    static constexpr std::chrono::milliseconds kResourceTimeout{12000};
    static constexpr std::int64_t kLargestBody = 16 * 1024 * 1024;
    static constexpr std::int64_t kDiskCacheBudget = 64 * 1024 * 1024;

    // The one network of the process, started on first use and kept to the end.
    static ArtworkNetwork& shared();

    ArtworkNetwork();
    ~ArtworkNetwork();
    ArtworkNetwork(const ArtworkNetwork&) = delete;
    ArtworkNetwork& operator=(const ArtworkNetwork&) = delete;

    // Fetches the address and waits for the answer. Any thread but the network's own may call it. A stop asked
    // for while the transfer runs, or the application's quit, aborts it at once: the answer is then not
    // complete. Once the quit has begun nothing is fetched.
    ArtworkAnswer get(const QUrl& address, std::stop_token stop = {});

private:
    QThread thread_;
    QObject* context_ = nullptr;
    QNetworkAccessManager* manager_ = nullptr;
    std::optional<std::stop_callback<std::function<void()>>> abortAtQuit_;
};

}  // namespace tolvane::app::artwork
