#pragma once

#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/emulation/FramePacing.h"
#include "app/emulation/ZentPadState.h"
#include "app/zentaris/ZentarisLibrary.h"
#include "app/zentaris/ZentarisRecords.h"

class QThread;

namespace tolvane::app::emulation {

// A session the worker attached: what it runs, its first picture and the number of the attach (every
// attach gets a new one, so a result or a snapshot can be told apart from a later session's).
struct AttachedSession {
    ZentSessionInfo info;
    std::string openedPath;  // empty for a demo
    QImage firstFrame;       // null when the core gave no picture
    std::uint64_t attachNumber = 0;
};
using OpenOutcome = std::variant<AttachedSession, ZentCoreError>;

struct SavedSnapshot {
    std::vector<std::uint8_t> bytes;
    std::uint64_t attachNumber = 0;
};

// The emulation thread: the one place the emulation library's session is touched. Other threads post
// jobs; the thread runs every queued job first, in order, and, while a session runs, steps it one frame
// at a time paced to the core's rate (30-120 fps on the injected clock), feeding the pad of port 0, the
// sound output and, for every changed frame, one copy into an image handed to `frameReady`. Completions
// and callbacks run on the emulation thread; receivers hop to their own thread. The thread starts with the
// first job that needs it (an open, a step, a snapshot), so a run that never emulates holds none.
class ZentarisCoreWorker {
public:
    struct Callbacks {
        // Each new frame, with the attach number of the session that drew it.
        std::function<void(const QImage&, bool isPixelArt, std::uint64_t attachNumber)> frameReady;
        // About once a second (every 60 loop steps), with the attach number of the session it describes.
        std::function<void(const ZentSessionInfo&, std::uint64_t attachNumber)> sessionInfoUpdate;
    };

    ZentarisCoreWorker(const ZentarisLibrary& library, std::shared_ptr<LockedPadState> pad,
                       std::shared_ptr<PacingClock> clock, Callbacks callbacks);
    // Asks the thread to end (it closes the session on its way out) and waits a bounded time; a thread
    // stuck in a core is abandoned rather than waited on for ever.
    ~ZentarisCoreWorker();
    ZentarisCoreWorker(const ZentarisCoreWorker&) = delete;
    ZentarisCoreWorker& operator=(const ZentarisCoreWorker&) = delete;

    static constexpr std::size_t stackBytes = 8u * 1024u * 1024u;
    static constexpr const char* threadName = "zentaris-emu";

    // Closes the current session, then opens the first path the library accepts and starts the loop; the
    // failure carries the last refusal's message (empty for no candidates).
    void openCandidates(std::vector<std::string> paths, std::function<void(OpenOutcome)> completion);
    // Closes the current session and opens the library's demo of `systemKey`, stepping max(warmup, 1)
    // frames; the loop starts only when asked.
    void openDemo(std::string systemKey, bool autoStartLoop, int warmupFrames,
                  std::function<void(OpenOutcome)> completion);
    // The same demo open for the screenshot picture, waited for up to 10 s; none on refusal, without
    // session information or on time-out. The loop is not started.
    std::optional<AttachedSession> prepareShowcaseDemoSync(const std::string& systemKey, int frames);

    void setMuted(bool muted);
    void startLoop();
    void stopLoop();
    // No completion without a session.
    void reset(std::function<void(const QImage&, bool isPixelArt)> completion);
    // None without a session or when the core gives no bytes.
    void saveState(std::function<void(std::optional<SavedSnapshot>)> completion);
    // Restores `bytes` only into the session of `attachNumber`; any other session refuses them.
    void loadState(std::vector<std::uint8_t> bytes, std::uint64_t attachNumber,
                   std::function<void(bool loaded, const QImage&, bool isPixelArt)> completion);
    void closeSession();
    // Closes the session only while it is still the one of `attachNumber`.
    void closeIfAttached(std::uint64_t attachNumber);
    // Closes the session and waits for it at most `timeoutSeconds`; the close still finishes later when it
    // takes longer.
    void closeSessionSynchronously(double timeoutSeconds);

    // Runs `job` on the emulation thread after every job queued before it, starting the thread if need be.
    void enqueue(std::function<void()> job);
    bool hasStarted() const { return thread_.load() != nullptr; }

    // The sound output's state, for the tests and the benchmark: the open device's rate (0 without one),
    // drains waiting and underruns of the current device.
    struct AudioFacts {
        int deviceRate = 0;
        std::size_t pendingDrains = 0;
        std::uint64_t underruns = 0;
    };
    AudioFacts audioFacts();

    class Core;

private:
    void start();
    // Queues `job` without starting the thread, for what changes nothing while nothing is open (closing, stopping,
    // muting): a later start runs it first, in order.
    void queue(std::function<void()> job);

    std::shared_ptr<Core> core_;
    std::once_flag startOnce_;
    std::atomic<QThread*> thread_ = nullptr;
};

}  // namespace tolvane::app::emulation
