/*
 * Runs the emulation library's session on a thread of its own and paces it. The public methods
 * wrap their work in jobs and post them to Core's queue; runLoop takes a job when there is one and
 * otherwise steps a frame once its deadline is reached. Opening goes through closeCurrent, attach
 * and a first forced step before the loop may start, and the attach number given there marks
 * results as belonging to that session. The mutex covers the queue and the loop flags; session,
 * audio and frame state have no lock because they are left to the emulation thread.
 */
#include "app/emulation/ZentarisCoreWorker.h"

#include <QThread>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <set>

#include "app/emulation/ConsoleSystems.h"
#include "app/emulation/FrameImagePool.h"
#include "app/platform/sdl/SdlAudioOutput.h"

namespace tolvane::app::emulation {

class ZentarisCoreWorker::Core {
public:
    Core(const ZentarisLibrary& library, std::shared_ptr<LockedPadState> pad, std::shared_ptr<PacingClock> clock,
         Callbacks callbacks)
        : lib(library), pad(std::move(pad)), clock(std::move(clock)), callbacks(std::move(callbacks)) {}

    void post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

    void terminate() {
        {
            std::lock_guard lock(mutex);
            shouldTerminate = true;
            isRunningLoop = false;
        }
        wake.notify_one();
    }

    // Holds the lock except while a job, a frame step or a wait is in progress, and looks at
    // everything afresh after each of them, so a spurious wake-up does no harm.
    void runLoop() {
        std::unique_lock lock(mutex);
        while (!shouldTerminate) {
            if (!jobs.empty()) {
                std::function<void()> job = std::move(jobs.front());
                jobs.pop_front();
                // Unlocked because the job may call setRunning, which takes the same non-recursive
                // mutex, and so that other threads can post meanwhile.
                lock.unlock();
                job();
                lock.lock();
                continue;
            }
            if (!isRunningLoop || session == nullptr) {
                wake.wait(lock);
                continue;
            }
            const double now = clock->now();
            if (now < nextFrameDeadline) {
                // Handing over the condition variable is what lets a posted job or terminate cut
                // the wait short.
                clock->waitFor(wake, lock, frameWaitSlice(nextFrameDeadline - now));
                continue;
            }
            lock.unlock();
            const double fps = targetFPS;
            loopStep();
            const double after = clock->now();
            lock.lock();
            nextFrameDeadline = emulation::nextFrameDeadline(nextFrameDeadline, after, frameInterval(fps));
        }
        // closeCurrent locks the mutex again through setRunning, so it must be free here.
        lock.unlock();
        closeCurrent();
    }

    // --- emulation thread only below ---

    void setRunning(bool running) {
        {
            std::lock_guard lock(mutex);
            isRunningLoop = running;
            // The old deadline may lie far back after a pause, so pacing begins again from now and
            // the first frame is due at once.
            if (running) nextFrameDeadline = clock->now();
        }
        wake.notify_one();
    }

    // Does no harm when nothing is open. The loop stops and the sound closes before the session is
    // freed, and the attach number falls back to 0, which no session carries since numbering
    // starts at 1.
    void closeCurrent() {
        setRunning(false);
        audio.close();
        if (session != nullptr) lib.session_close(session);
        session = nullptr;
        attachNumber = 0;
        stepCounter = 0;
    }

    std::optional<ZentSessionInfo> readSessionInfo() {
        if (session == nullptr) return std::nullopt;
        const auto text = lib.takeText(lib.session_info_json(session));
        if (!text) return std::nullopt;
        return decodeSessionInfo(*text);
    }

    // Expects the previous session to be closed already, as both openers do with closeCurrent; a
    // session still held here would be lost unclosed.
    void attach(ZentarisSession* handle) {
        session = handle;
        attachNumber = ++lastAttachNumber;
        stepCounter = 0;
        if (const auto info = readSessionInfo()) {
            isPixelArt = isPixelArtSystem(info->system_id);
            is3DAnalogConsole = isAnalogStickSystem(info->system_id);
            targetFPS = clampedFrameRate(info->fps);
        } else {
            isPixelArt = true;
            is3DAnalogConsole = false;
            targetFPS = 60.0;
        }
        const double rate = lib.session_sample_rate(handle);
        // A rate outside 8000 to 192000, or NaN, which fails both comparisons, opens the sound at
        // 48000; 44100 is kept. The mute flag is passed along so that a mute set before the open
        // still holds.
        audio.open(rate >= 8000.0 && rate <= 192000.0 ? static_cast<int>(rate) : 48000, isMuted);
    }

    // Returns a null image when nothing changed and no copy was forced, and also when the core
    // gives no usable picture, so callers must test it.
    QImage stepOneFrame(bool forceCopy) {
        if (session == nullptr) return {};
        ZentPadState state = pad->copy();
        // Lets the direction buttons drive the left stick on these consoles, but only while the
        // stick is centred. Left wins over Right and Up over Down when both are held; Up is
        // negative because y grows downwards. The button bits are still sent.
        if (is3DAnalogConsole && state.leftX == 0 && state.leftY == 0) {
            state.leftX = (state.buttons & PadButton::Left) ? -32767 : (state.buttons & PadButton::Right) ? 32767 : 0;
            state.leftY = (state.buttons & PadButton::Up) ? -32767 : (state.buttons & PadButton::Down) ? 32767 : 0;
        }
        lib.session_set_pad(session, 0, state.buttons, state.leftX, state.leftY, state.rightX, state.rightY);
        const bool changed = lib.session_step_frame_ex(session);
        // Drained every step, muted or not, so the core's sound never piles up.
        const std::size_t drained = lib.session_drain_audio(session, audioScratch.data(), audioScratch.size());
        if (drained >= 2 && !isMuted) audio.enqueue(audioScratch.data(), drained);
        if (!changed && !forceCopy) return {};
        const std::uint32_t width = lib.session_width(session);
        const std::uint32_t height = lib.session_height(session);
        if (width == 0 || height == 0) return {};
        // The one copy of a frame: straight from the core into the image that is then shared.
        QImage* image = frameImages.writable(static_cast<int>(width), static_cast<int>(height));
        if (image == nullptr) return {};
        const auto size = static_cast<std::size_t>(image->sizeInBytes());
        // The copy is one block, so the image must have no row padding: 160x144 needs exactly
        // 92160 bytes. Widening before the multiplication keeps the product out of 32-bit
        // arithmetic.
        if (size != std::size_t{width} * height * 4 || lib.session_copy_rgba(session, image->bits(), size) != size) {
            return {};
        }
        return *image;
    }

    void loopStep() {
        const QImage image = stepOneFrame(false);
        if (!image.isNull() && callbacks.frameReady) callbacks.frameReady(image, isPixelArt, attachNumber);
        // Counts steps, not changed pictures, so a still screen gets its updates too; at 30 fps
        // the sixty steps take two seconds.
        ++stepCounter;
        if (stepCounter % 60 == 0) {
            if (const auto info = readSessionInfo(); info && callbacks.sessionInfoUpdate) {
                callbacks.sessionInfoUpdate(*info, attachNumber);
            }
        }
    }

    QImage forcedSteps(int count) {
        QImage last;
        for (int i = 0; i < std::max(count, 1); ++i) last = stepOneFrame(true);
        return last;
    }

    // The current session is closed even if every path is then refused. The first success ends the
    // search, and error is cleared before each try so that one path's message cannot be taken for
    // another's.
    OpenOutcome openCandidates(const std::vector<std::string>& paths) {
        closeCurrent();
        std::array<char, 512> error{};
        for (const std::string& path : paths) {
            error.fill(0);
            ZentarisSession* handle = lib.session_open_file(path.c_str(), error.data(), error.size());
            if (handle == nullptr) continue;
            attach(handle);
            AttachedSession opened;
            opened.firstFrame = stepOneFrame(true);
            if (auto info = readSessionInfo()) {
                opened.info = std::move(*info);
            } else {
                // The session is kept even when its description cannot be read; the file name
                // without its extension then serves as title.
                opened.info = {.core_id = "zentaris",
                               .system_id = "unknown",
                               .system_name = "Console",
                               .title = std::filesystem::path(path).stem().string(),
                               .width = 320,
                               .height = 240,
                               .fps = 60.0,
                               .frames = 1};
            }
            opened.openedPath = path;
            opened.attachNumber = attachNumber;
            setRunning(true);
            return opened;
        }
        // Ends the text inside the buffer even if the library filled it to the last byte.
        error.back() = 0;
        return ZentCoreError{std::string(error.data())};
    }

    OpenOutcome openDemo(const std::string& key, bool autoStartLoop, int warmupFrames, std::size_t errorSize,
                         bool fallbackInfo) {
        closeCurrent();
        std::vector<char> error(errorSize, 0);
        ZentarisSession* handle = lib.session_open_demo(key.c_str(), error.data(), error.size());
        if (handle == nullptr) {
            error.back() = 0;
            return ZentCoreError{std::string(error.data())};
        }
        attach(handle);
        AttachedSession opened;
        opened.firstFrame = forcedSteps(warmupFrames);
        opened.attachNumber = attachNumber;
        if (auto info = readSessionInfo()) {
            opened.info = std::move(*info);
        } else if (fallbackInfo) {
            std::string upper = key;
            std::transform(upper.begin(), upper.end(), upper.begin(),
                           [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
            opened.info = {.core_id = "zentaris-builtin",
                           .system_id = key,
                           .system_name = upper,
                           .title = "Zentaris Demo",
                           .width = 160,
                           .height = 144,
                           .fps = 60.0,
                           .frames = static_cast<std::uint64_t>(std::max(warmupFrames, 1))};
        } else {
            return ZentCoreError{};
        }
        if (autoStartLoop && session != nullptr) setRunning(true);
        return opened;
    }

    const ZentarisLibrary& lib;
    std::shared_ptr<LockedPadState> pad;
    std::shared_ptr<PacingClock> clock;
    Callbacks callbacks;

    // Guarded by `mutex`.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool shouldTerminate = false;
    bool isRunningLoop = false;
    double nextFrameDeadline = 0.0;

    // Emulation thread only.
    ZentarisSession* session = nullptr;
    std::uint64_t attachNumber = 0;
    // Not reset on close, so a number is never handed out twice.
    std::uint64_t lastAttachNumber = 0;
    std::vector<std::int16_t> audioScratch = std::vector<std::int16_t>(16384, 0);
    FrameImagePool frameImages;
    bool isPixelArt = true;
    bool is3DAnalogConsole = false;
    double targetFPS = 60.0;
    bool isMuted = false;
    std::uint64_t stepCounter = 0;
    platform::sdl::SdlAudioOutput audio;
};

ZentarisCoreWorker::ZentarisCoreWorker(const ZentarisLibrary& library, std::shared_ptr<LockedPadState> pad,
                                       std::shared_ptr<PacingClock> clock, Callbacks callbacks)
    : core_(std::make_shared<Core>(library, std::move(pad), std::move(clock), std::move(callbacks))) {}

ZentarisCoreWorker::~ZentarisCoreWorker() {
    QThread* thread = thread_.load();
    if (thread == nullptr) return;
    core_->terminate();
    if (thread->wait(QDeadlineTimer(2500))) {
        delete thread;
    } else {
        // Still inside a core: leave the thread to finish on its own. Destroying a running thread would end
        // the process, and joining it could wait for ever.
        thread->setParent(nullptr);
    }
}

void ZentarisCoreWorker::start() {
    std::call_once(startOnce_, [this] {
        // The thread keeps the core alive on its own, so an abandoned thread never runs on freed state.
        QThread* thread = QThread::create([core = core_] { core->runLoop(); });
        thread->setObjectName(QString::fromLatin1(threadName));
        thread->setStackSize(static_cast<uint>(stackBytes));
        thread->start(QThread::TimeCriticalPriority);
        thread_.store(thread);
    });
}

void ZentarisCoreWorker::enqueue(std::function<void()> job) {
    // Posted before the start, so a new thread finds the job at its first look at the queue.
    core_->post(std::move(job));
    start();
}

void ZentarisCoreWorker::queue(std::function<void()> job) { core_->post(std::move(job)); }

void ZentarisCoreWorker::openCandidates(std::vector<std::string> paths, std::function<void(OpenOutcome)> completion) {
    // A plain pointer is enough: the job sits in the core's own queue and runs on a thread that
    // shares the core. A shared pointer here would make the core own itself while the job waits.
    enqueue([core = core_.get(), paths = std::move(paths), completion = std::move(completion)] {
        completion(core->openCandidates(paths));
    });
}

void ZentarisCoreWorker::openDemo(std::string systemKey, bool autoStartLoop, int warmupFrames,
                                  std::function<void(OpenOutcome)> completion) {
    enqueue([core = core_.get(), key = std::move(systemKey), autoStartLoop, warmupFrames,
             completion = std::move(completion)] {
        completion(core->openDemo(key, autoStartLoop, warmupFrames, 512, true));
    });
}

std::optional<AttachedSession> ZentarisCoreWorker::prepareShowcaseDemoSync(const std::string& systemKey, int frames) {
    // The promise is shared because std::function needs a copyable job and because the job may
    // finish after the caller has given up. Calling this on the emulation thread would block the
    // very thread that has to run the job until the time-out.
    auto box = std::make_shared<std::promise<std::optional<AttachedSession>>>();
    auto answer = box->get_future();
    enqueue([core = core_.get(), key = systemKey, frames, box] {
        OpenOutcome outcome = core->openDemo(key, false, frames, 256, false);
        if (auto* opened = std::get_if<AttachedSession>(&outcome)) {
            box->set_value(std::move(*opened));
        } else {
            box->set_value(std::nullopt);
        }
    });
    // A job dropped at shutdown breaks the promise, which answers at once.
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return std::nullopt;
    try {
        return answer.get();
    } catch (const std::future_error&) {
        return std::nullopt;
    }
}

void ZentarisCoreWorker::setMuted(bool muted) {
    queue([core = core_.get(), muted] {
        core->isMuted = muted;
        core->audio.setMuted(muted);
    });
}

void ZentarisCoreWorker::startLoop() {
    enqueue([core = core_.get()] {
        if (core->session != nullptr) core->setRunning(true);
    });
}

void ZentarisCoreWorker::stopLoop() {
    queue([core = core_.get()] { core->setRunning(false); });
}

void ZentarisCoreWorker::reset(std::function<void(const QImage&, bool)> completion) {
    enqueue([core = core_.get(), completion = std::move(completion)] {
        if (core->session == nullptr) return;
        core->lib.session_reset(core->session);
        core->stepCounter = 0;
        // One forced step gives a picture of the restarted console even while the loop is stopped.
        // The image can still be null.
        const QImage image = core->stepOneFrame(true);
        completion(image, core->isPixelArt);
    });
}

void ZentarisCoreWorker::saveState(std::function<void(std::optional<SavedSnapshot>)> completion) {
    enqueue([core = core_.get(), completion = std::move(completion)] {
        if (core->session == nullptr) return completion(std::nullopt);
        std::size_t length = 0;
        std::uint8_t* bytes = core->lib.session_save_state(core->session, &length);
        if (bytes == nullptr || length == 0) {
            // The buffer belongs to the library, so it goes back through free_bytes on both paths;
            // the snapshot keeps its own copy.
            if (bytes != nullptr) core->lib.free_bytes(bytes, length);
            return completion(std::nullopt);
        }
        SavedSnapshot snapshot{std::vector<std::uint8_t>(bytes, bytes + length), core->attachNumber};
        core->lib.free_bytes(bytes, length);
        completion(std::move(snapshot));
    });
}

void ZentarisCoreWorker::loadState(std::vector<std::uint8_t> bytes, std::uint64_t attachNumber,
                                   std::function<void(bool, const QImage&, bool)> completion) {
    enqueue([core = core_.get(), bytes = std::move(bytes), attachNumber, completion = std::move(completion)] {
        // A snapshot taken under attach number 3 is refused once number 4 is open, even if both
        // run the same game.
        if (core->session == nullptr || core->attachNumber != attachNumber) return completion(false, QImage(), true);
        const bool loaded = core->lib.session_load_state(core->session, bytes.data(), bytes.size());
        const QImage image = loaded ? core->stepOneFrame(true) : QImage();
        completion(loaded, image, core->isPixelArt);
    });
}

void ZentarisCoreWorker::closeSession() {
    queue([core = core_.get()] { core->closeCurrent(); });
}

void ZentarisCoreWorker::closeIfAttached(std::uint64_t attachNumber) {
    // The number is compared when the job runs, not when it is queued, so a session opened in
    // between stays open.
    queue([core = core_.get(), attachNumber] {
        if (core->session != nullptr && core->attachNumber == attachNumber) core->closeCurrent();
    });
}

void ZentarisCoreWorker::closeSessionSynchronously(double timeoutSeconds) {
    // Without the thread nothing was ever opened.
    if (!hasStarted()) return;
    // On the emulation thread itself, waiting would hold up the very job waited for, so the close
    // is done directly.
    if (QThread::currentThread() == thread_.load()) {
        core_->closeCurrent();
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    enqueue([core = core_.get(), done] {
        core->closeCurrent();
        done->set_value();
    });
    finished.wait_for(std::chrono::duration<double>(timeoutSeconds));
}

ZentarisCoreWorker::AudioFacts ZentarisCoreWorker::audioFacts() {
    auto box = std::make_shared<std::promise<AudioFacts>>();
    auto answer = box->get_future();
    // The output belongs to the emulation thread, so its figures are read there by a job. No
    // answer within 10 s gives the zeros of a fresh AudioFacts.
    enqueue([core = core_.get(), box] {
        box->set_value({core->audio.deviceRate(), core->audio.pendingDrains(), core->audio.underruns()});
    });
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return {};
    try {
        return answer.get();
    } catch (const std::future_error&) {
        return {};
    }
}

}  // namespace tolvane::app::emulation
