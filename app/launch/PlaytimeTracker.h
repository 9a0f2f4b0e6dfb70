#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/launch/PlaytimeFile.h"
#include "app/threads/SerialWriter.h"

namespace tolvane::app::launch {

// Local play time per game key ("steam:<id>", "local:<path>", ...), measured on this machine whatever a
// store says. At most one session is open; a session shorter than 15 s (after rounding) is not credited, nor is
// one whose game was never seen running.
// Records live in `playtime.json`, read once at creation and rewritten whole, each write on the tracker's own
// serial writer in request order. At quit an open session is credited (on the same terms) and written before the
// process ends; while a session whose game was seen is open, every write (and a checkpoint each minute) holds it
// as credited so far, so a process killed mid-session loses at most a minute of it, and a machine that never
// wakes from a suspend nothing. GUI thread.
class PlaytimeTracker : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr std::int64_t kMinimumCreditedSeconds = 15;
    static constexpr std::chrono::seconds kCheckpointInterval{60};

    // Whether the game of a session is known to run when the session opens. A launch through Steam opens it
    // before any process of the game exists; a launcher that never starts the game is no play time.
    enum class GameRuns { known, notYetSeen };

    explicit PlaytimeTracker(std::filesystem::path file, Clock clock = std::chrono::system_clock::now,
                             QObject* parent = nullptr);
    ~PlaytimeTracker() override;

    const PlaytimeRecords& localRecords() const { return records_; }
    const std::optional<std::string>& activeSessionKey() const { return activeKey_; }

    // Opens the game's session. For the key already open only its record is stamped; another open session
    // is ended (and credited when long enough) first. A game not yet seen running is stamped (and its record
    // made) only when it is seen, with the session's start.
    void beginSession(const std::string& key, GameRuns runs = GameRuns::known);
    // One of our processes of the key's game was seen: its open session now counts from its start, and the
    // record is stamped with it.
    void noteGameSeen(const std::string& key);
    // Closes the open session, crediting it from 15 s on when its game was seen running. With
    // `synchronousPersist` the credit is on disk when the call returns.
    void endActiveSession(bool synchronousPersist);
    // Whole minutes of the key, the open session of a game seen running included from its first second.
    std::int64_t localMinutes(const std::string& key) const;
    Q_INVOKABLE int localMinutesFor(const QString& key) const;

    // Writes the records with the open session credited as it stands; the checkpoint timer calls it, and the
    // machine's suspend with `synchronousPersist`, so the credit is on disk before the machine stops.
    void checkpoint(bool synchronousPersist = false);

    // Returns when every write asked for so far is on disk.
    void flushWrites();

signals:
    void localRecordsChanged();

private:
    void stamp(const std::string& key, std::chrono::system_clock::time_point now);
    void persist(bool synchronous);
    void closeSession();
    // The whole seconds of the open session, rounded as credited; 0 without one.
    std::int64_t openSeconds(std::chrono::system_clock::time_point now) const;

    std::filesystem::path file_;
    Clock clock_;
    PlaytimeRecords records_;
    std::optional<std::string> activeKey_;
    std::optional<std::chrono::system_clock::time_point> activeStart_;
    bool activeGameSeen_ = false;
    bool openSessionWritten_ = false;  // a write held the open session credited so far
    QTimer checkpointTimer_;
    std::unique_ptr<SerialWriter> writer_;
};

}  // namespace tolvane::app::launch
