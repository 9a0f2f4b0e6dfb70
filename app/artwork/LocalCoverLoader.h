#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVariantMap>

#include <atomic>
#include <cstdint>

// The work behind the cover tiles of local games. A tile keeps the outcome of its last finished load (whether it
// found a picture, and whether that picture is a wide cover) and asks here what to draw now and what to load next.
// The answers name the picture as an address of the artwork image provider, which draws it from memory.
//
// What a tile draws, in order: the user's own cover (always as a wide cover); the tile's own finished load; else
// what the local artwork memory holds for the target, which may be nothing.
//
// A load: done at once while the user has an own cover, when the memory holds the target's picture, or when the
// target is a remembered miss (a miss is never resolved again); otherwise a resolution on a background thread,
// announced through `loadFinished` with the ticket the load answered. Screenshots load the same way: the shot
// waits for the loads to finish.
namespace tolvane::app::artwork {

class LocalCoverLoader : public QObject {
    Q_OBJECT

public:
    explicit LocalCoverLoader(QObject* parent = nullptr);
    ~LocalCoverLoader() override;

    // The one loader of the process.
    static LocalCoverLoader& shared();

    // {"shown": bool, "wide": bool, "source": the picture's address, or "" when the placeholder is drawn}.
    // `revision` is the custom artwork store's: it makes a cover installed or removed anywhere a new address.
    Q_INVOKABLE QVariantMap displayedArt(const QString& targetPath, const QString& workingDirectory,
                                         const QString& loadedPath, bool loadedShown, bool loadedWide,
                                         quint64 revision) const;
    // {"state": "idle"} without a target; {"state": "custom"} while the user has an own cover;
    // {"state": "done", "shown", "wide"} from memory; {"state": "pending", "ticket"} while a resolution runs.
    Q_INVOKABLE QVariantMap startLoad(const QString& targetPath, const QString& workingDirectory);

    // The address of the user's own cover of an art key, and of the resolved picture of a local target.
    static QString customSource(const QString& artKey, quint64 revision);
    static QString localSource(const QString& targetPath, const QString& workingDirectory, quint64 revision);

    // Returns when every resolution started so far has finished (tests, quit).
    void waitForLoads();

signals:
    void loadFinished(quint64 ticket, const QString& targetPath, bool shown, bool wide);

private:
    QThreadPool pool_;
    std::atomic<std::uint64_t> lastTicket_{0};
};

}  // namespace tolvane::app::artwork
