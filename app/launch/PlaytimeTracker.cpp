#include "app/launch/PlaytimeTracker.h"

#include <QCoreApplication>

#include <cmath>
#include <utility>

#include "app/files/StateFiles.h"

namespace tolvane::app::launch {

namespace {

using Seconds = std::chrono::duration<double>;

}  // namespace

PlaytimeTracker::PlaytimeTracker(std::filesystem::path file, Clock clock, QObject* parent)
    : QObject(parent),
      file_(std::move(file)),
      clock_(std::move(clock)),
      records_(loadPlaytime(file_)),
      writer_(std::make_unique<SerialWriter>()) {
    checkpointTimer_.setInterval(kCheckpointInterval);
    connect(&checkpointTimer_, &QTimer::timeout, this, [this] { checkpoint(); });
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { endActiveSession(true); });
    }
}

PlaytimeTracker::~PlaytimeTracker() { flushWrites(); }

void PlaytimeTracker::stamp(const std::string& key, std::chrono::system_clock::time_point now) {
    records_[key].lastPlayed = now;
    emit localRecordsChanged();
}

// A game not yet seen running is stamped only once it is: pressing Play for a launcher that never starts the game
// is no play, and the game keeps the day it was last played.
void PlaytimeTracker::beginSession(const std::string& key, GameRuns runs) {
    if (activeKey_ == key && activeStart_) {
        if (runs == GameRuns::known) activeGameSeen_ = true;
        if (activeGameSeen_) stamp(key, clock_());
        return;
    }
    endActiveSession(false);
    const auto now = clock_();
    activeKey_ = key;
    activeStart_ = now;
    activeGameSeen_ = runs == GameRuns::known;
    if (activeGameSeen_) {
        stamp(key, now);
        persist(false);
    }
    checkpointTimer_.start();
}

void PlaytimeTracker::noteGameSeen(const std::string& key) {
    if (activeKey_ != key || !activeStart_ || activeGameSeen_) return;
    activeGameSeen_ = true;
    stamp(key, *activeStart_);
    persist(false);
}

void PlaytimeTracker::endActiveSession(bool synchronousPersist) {
    if (!activeKey_ || !activeStart_) return;
    const auto now = clock_();
    const std::int64_t elapsed = openSeconds(now);
    const std::string key = *activeKey_;
    const bool seen = activeGameSeen_;
    const bool written = openSessionWritten_;
    closeSession();
    if (!seen || elapsed < kMinimumCreditedSeconds) {
        // The file holds the session as credited so far: the records without it replace that.
        if (written) persist(false);
        return;
    }
    PlaytimeRecord& record = records_[key];
    record.totalSeconds += elapsed;
    record.lastPlayed = now;
    emit localRecordsChanged();
    persist(synchronousPersist);
}

void PlaytimeTracker::closeSession() {
    activeKey_.reset();
    activeStart_.reset();
    activeGameSeen_ = false;
    openSessionWritten_ = false;
    checkpointTimer_.stop();
}

std::int64_t PlaytimeTracker::openSeconds(std::chrono::system_clock::time_point now) const {
    if (!activeStart_) return 0;
    // Halves round away from zero; a clock set back counts as no time at all.
    return std::max<std::int64_t>(0, std::llround(std::chrono::duration_cast<Seconds>(now - *activeStart_).count()));
}

void PlaytimeTracker::checkpoint(bool synchronousPersist) {
    if (activeKey_ && activeGameSeen_) persist(synchronousPersist);
}

std::int64_t PlaytimeTracker::localMinutes(const std::string& key) const {
    std::int64_t seconds = 0;
    if (const auto found = records_.find(key); found != records_.end()) seconds = found->second.totalSeconds;
    if (activeKey_ == key && activeStart_ && activeGameSeen_) {
        seconds += std::max<std::int64_t>(
            0, static_cast<std::int64_t>(std::chrono::duration_cast<Seconds>(clock_() - *activeStart_).count()));
    }
    return seconds / 60;
}

int PlaytimeTracker::localMinutesFor(const QString& key) const {
    return static_cast<int>(localMinutes(key.toStdString()));
}

// The map is copied here, on the GUI thread; each write holds the records as they stood when it was asked for,
// the open session credited so far once its game was seen and it is long enough to count.
void PlaytimeTracker::persist(bool synchronous) {
    PlaytimeRecords copy = records_;
    if (activeKey_ && activeGameSeen_) {
        const auto now = clock_();
        if (const std::int64_t elapsed = openSeconds(now); elapsed >= kMinimumCreditedSeconds) {
            copy[*activeKey_].totalSeconds += elapsed;
            copy[*activeKey_].lastPlayed = now;
            openSessionWritten_ = true;
        }
    }
    writer_->submit([file = file_, copy = std::move(copy)] { statefiles::writeFile(file, encodePlaytime(copy)); });
    if (synchronous) writer_->drain();
}

void PlaytimeTracker::flushWrites() { writer_->drain(); }

}  // namespace tolvane::app::launch
