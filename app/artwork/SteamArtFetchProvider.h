#pragma once

#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <stop_token>

// The downloads of the Steam art views as an image provider named "tolvaneartfetch", at the address
// steam?app=<id>&view=<icon|hero|cover>. A view asks it once for a game when its own picture, the memory and the
// game's local art had nothing. The downloads wait on the network in a pool of six threads of their own, so the
// other background work of the application keeps Qt's shared pool; cancelling a response stops its download
// before the next picture is tried (the one under way is still kept for later), and a cancelled response answers
// no picture. The provider goes (with its engine, as the application quits) only after aborting every download it
// started, so quitting never waits on a slow host.
namespace tolvane::app::artwork {

class SteamArtFetchProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char* kName = "tolvaneartfetch";
    static constexpr int kConcurrentFetches = 6;

    SteamArtFetchProvider();
    ~SteamArtFetchProvider() override;

    // The response finishes on the thread that asked, after the download ended; whoever asked deletes it only after
    // it finished (a cancelled one finishes too, with no picture).
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    std::stop_source closing_;
    QThreadPool pool_;
};

}  // namespace tolvane::app::artwork
