#pragma once

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QQmlEngine;

namespace tolvane::app {
class HUDSettings;
class TolvaneStore;
namespace consoles {
class ConsolesWorkspaceModel;
}
}  // namespace tolvane::app

// What the consoles page's Qt Quick tests need: a store whose emulation host plays the scripted library (its Game
// Boy demo runs at 160×144 and 59.7275 frames a second), the page's real model over it, and ways to wait for the
// host and read what it and the play-time tracker did.
class ConsolesFixtures : public QObject {
    Q_OBJECT

public:
    ConsolesFixtures();
    ~ConsolesFixtures() override;

    // Registers the fixtures as the singleton Tolvane.ConsolesFixtures/ConsolesFixtures.
    static void install(QQmlEngine& engine);
    // Ends the registered fixtures' store and page model while the application still runs: the store drains its
    // writes into the shared artwork store and state-file writer as it goes, which must not have gone before it.
    static void releaseInstalled();

    // A fresh store and a fresh page model over it (the previous ones go).
    Q_INVOKABLE QObject* makeModel();
    // Returns when a session runs on the stage, or false after a few seconds.
    Q_INVOKABLE bool waitForRunningSession() const;
    // The host's open requests so far, and whether it is busy with one that never ends until the next model.
    Q_INVOKABLE int openCount() const;
    Q_INVOKABLE void makeBusy();
    Q_INVOKABLE QString playTimeKey() const;
    Q_INVOKABLE QString lastInspectedPath() const;
    // Gives the host a download catalogue whose downloads fail before any connection: a built-in Game Boy core,
    // a Snes9x core at a plain-http address, an installed RPCS3 release without its repository, a PCSX2 source
    // companion and a core of no listed family at a plain-http address. Returns when the host published it.
    Q_INVOKABLE bool loadDownloads();
    // Gives the host a core catalogue of the Game Boy and the NES, both served by a built-in core. Returns when
    // the host published it.
    Q_INVOKABLE bool loadCatalogue();
    // Gives the host a core catalogue of `count` consoles without a core, "console0" onwards, the first half of the
    // Nintendo family and the rest of the PlayStation family. Returns when the host published it.
    Q_INVOKABLE bool loadConsoles(int count);
    // Scans "/games" with the scripted scanner finding three games: an unpacked PS3 folder with its title id, a
    // retail-encrypted PS2 disc of 4,700,000,000 bytes and an empty NES file without an id. Returns when the scan
    // ended.
    Q_INVOKABLE bool scanThreeGames();
    // The PNG bytes of a picture of one colour, as a dragged picture carries them.
    Q_INVOKABLE QByteArray pictureBytes(int width, int height, const QColor& color) const;

private:
    void release();

    QTemporaryDir folder_;
    std::unique_ptr<tolvane::app::HUDSettings> hud_;
    std::unique_ptr<tolvane::app::TolvaneStore> store_;
    std::unique_ptr<tolvane::app::consoles::ConsolesWorkspaceModel> model_;
};
