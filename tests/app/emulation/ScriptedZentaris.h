/*
 * Replaces the emulation library with a script that tests write and read back. A test calls
 * reset(), registers sessions or refusals, and gives library() to the engine; the engine's calls
 * then run the lambdas from table(), which look up the single shared instance and record what was
 * asked. Sessions travel through the library's interface as opaque handles that are cast back on
 * each call. VirtualPacingClock lets emulated time pass without sleeping, and waitFor keeps Qt
 * events flowing while a test waits for the engine.
 */
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/emulation/FramePacing.h"
#include "app/zentaris/ZentarisLibrary.h"
#include "core/json/JsonReader.h"
#include "core/json/JsonValue.h"

namespace tolvane::testing {

// A clock the emulation thread paces on without sleeping: a wait moves time forward by the wait's length.
class VirtualPacingClock final : public app::emulation::PacingClock {
public:
    // Locked because a test may move the clock forward while the emulation thread reads it.
    double now() override {
        std::lock_guard lock(mutex_);
        return time_;
    }
    // Returns at once and never releases the caller's lock, so no notification can cut the wait
    // short. A wait of 0.5 at time 1000.0 leaves now() at 1000.5.
    void waitFor(std::condition_variable&, std::unique_lock<std::mutex>&, double seconds) override { advance(seconds); }
    void advance(double seconds) {
        std::lock_guard lock(mutex_);
        time_ += seconds;
    }

private:
    std::mutex mutex_;
    double time_ = 1000.0;
};

// One scripted session: what the library reports for it and what it was asked.
struct ScriptedSession {
    std::string name;
    std::string infoJson;  // empty: the library answers null
    double sampleRate = 44100.0;
    std::uint32_t width = 4;
    std::uint32_t height = 2;
    // What session_step_frame_ex returns after each step.
    bool changes = true;
    // Handed out again on every drain; it is not used up.
    std::vector<std::int16_t> audioPerStep;
    // Clear this to make session_save_state return null.
    std::vector<std::uint8_t> state = std::vector<std::uint8_t>(16, 1);
    // When false, a load reports failure, though its bytes and the call are still recorded.
    bool acceptsState = true;
    // Runs on the stepping thread after `shade` and `steps` have gone up, so it sees the new
    // values.
    std::function<void(ScriptedSession&)> onStep;
    // Runs inside session_close after `closes` has gone up; blocking here plays a library that
    // hangs on close.
    std::function<void()> onClose;

    // Filled by the library.
    std::atomic<int> steps{0};
    std::atomic<int> closes{0};
    std::atomic<int> loads{0};
    // Written before `loads` goes up, so a test that has seen the count rise can read the bytes of
    // that load.
    std::vector<std::uint8_t> loadedState;
    // The byte that fills the whole frame. It goes up by one each step, so neighbouring frames
    // differ, and wraps from 255 to 0.
    std::uint8_t shade = 0;
    // One clock reading per step, added before `steps` goes up; stays empty while the script has
    // no clock.
    std::vector<double> stepTimes;
    // One row for each session_set_pad call on port 0, holding b, lx, ly and two zeros; the last
    // two arguments are not kept.
    std::vector<std::array<std::int32_t, 5>> pads;
};

// Joins the text without escaping, so the arguments must not hold quotes or backslashes. The
// system serves as both id and name, and an fps of 60 is written as 60.000000. Width and height
// match the defaults of ScriptedSession.
inline std::string sessionInfo(const std::string& system, double fps, const std::string& title = "Game",
                               const std::string& core = "scripted-core") {
    std::string fpsText = std::to_string(fps);
    return R"({"core_id":")" + core + R"(","system_id":")" + system + R"(","system_name":")" + system +
           R"(","title":")" + title + R"(","width":4,"height":2,"fps":)" + fpsText + R"(,"frames":1})";
}

// The emulation library as a script: tests say which paths and demos open into which sessions, and read
// back every call. Sessions are never freed, so a thread abandoned in a close still finds its session.
class ScriptedZentaris {
public:
    static ScriptedZentaris& instance() {
        // Allocated and never deleted, so no destructor runs at exit under a thread that is still
        // inside a call.
        static auto* scripted = new ScriptedZentaris;
        return *scripted;
    }

    // Starts a fresh script; call at the beginning of each test.
    static ScriptedZentaris& reset() {
        ScriptedZentaris& s = instance();
        std::lock_guard lock(s.mutex);
        s.files.clear();
        s.demos.clear();
        s.refusals.clear();
        s.catalogJson.clear();
        s.downloadJson.clear();
        s.inspectJson.clear();
        s.planJson.clear();
        s.scanJson.clear();
        s.probeJson.clear();
        s.probedPaths.clear();
        s.clock.reset();
        // Clearing the gates does not wake a call that is already waiting; openAllGates does, so a
        // gated test should end with it.
        s.gates.clear();
        s.openCalls.clear();
        s.queriedPaths.clear();
        return s;
    }

    // Makes `path` open into a new session, replacing an earlier one for the same path. `keep`
    // holds on to both, since the host is given raw pointers.
    std::shared_ptr<ScriptedSession> file(const std::string& path) {
        auto session = std::make_shared<ScriptedSession>();
        session->name = path;
        std::lock_guard lock(mutex);
        files[path] = session;
        keep.push_back(session);
        return session;
    }
    std::shared_ptr<ScriptedSession> demo(const std::string& key) {
        auto session = std::make_shared<ScriptedSession>();
        session->name = "demo:" + key;
        std::lock_guard lock(mutex);
        demos[key] = session;
        keep.push_back(session);
        return session;
    }
    // Used only when no session is registered for `path`; file() wins over a refusal.
    void refuse(const std::string& path, const std::string& message) {
        std::lock_guard lock(mutex);
        refusals[path] = message;
    }
    // The open of `path` waits until the test opens the gate; so does its inspection, gated as
    // "inspect:" + path.
    void gate(const std::string& path) {
        std::lock_guard lock(mutex);
        // False means shut. A path with no entry is not gated at all.
        gates[path] = false;
    }
    void openGate(const std::string& path) {
        {
            std::lock_guard lock(mutex);
            gates[path] = true;
        }
        // Notified after the lock is released, so the woken call can take the mutex straight away.
        changed.notify_all();
    }
    // Lets every gated call through, so a test that stops early leaves nothing waiting.
    void openAllGates() {
        {
            std::lock_guard lock(mutex);
            for (auto& gate : gates) gate.second = true;
        }
        changed.notify_all();
    }
    // Turns true once an open has begun, even while its gate holds it, so a test can act in the
    // middle of an open.
    bool entered(const std::string& path) {
        std::lock_guard lock(mutex);
        return std::find(openCalls.begin(), openCalls.end(), path) != openCalls.end();
    }

    static app::emulation::ZentarisLibrary table();
    // Built once and kept for the whole run, so setups can store its address.
    static const app::emulation::ZentarisLibrary& library() {
        static const app::emulation::ZentarisLibrary scripted = table();
        return scripted;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, std::shared_ptr<ScriptedSession>> files;
    std::map<std::string, std::shared_ptr<ScriptedSession>> demos;
    std::map<std::string, std::string> refusals;
    std::map<std::string, bool> gates;
    std::vector<std::string> openCalls;
    std::vector<std::string> queriedPaths;  // every path the host asked the library about before an open
    std::vector<std::shared_ptr<ScriptedSession>> keep;
    // Canned answers, given whatever the arguments are; an empty one reaches the host as null.
    std::string catalogJson, downloadJson, inspectJson, planJson, scanJson, probeJson;
    std::vector<std::string> probedPaths;
    // Null after reset(); a test that wants stepTimes filled has to set it.
    std::shared_ptr<VirtualPacingClock> clock;
};

namespace scripted {

// Allocated with malloc because the host gives it back through free_string, which calls free. The
// extra byte carries the terminator.
inline char* text(const std::string& value) {
    if (value.empty()) return nullptr;
    char* copy = static_cast<char*>(std::malloc(value.size() + 1));
    std::memcpy(copy, value.c_str(), value.size() + 1);
    return copy;
}
// The library's one answer before a boot, made of the scripted parts (an empty part is a null one): the
// entry is the plan's boot entry, else the path itself, as the library chooses it.
inline std::string inspectAndPlan(const std::string& path, const std::string& inspection, const std::string& plan) {
    std::string entry = path;
    // An empty or unreadable plan, or one whose boot entry is not a string, leaves the entry as
    // the path. For "/g" and a plan that names "/g/x.cue", the entry is "/g/x.cue".
    if (const auto document = json::try_parse_json(plan)) {
        if (const json::JsonValue* boot = document->get("boot_entry_path"); boot && boot->as_str()) {
            entry = std::string(*boot->as_str());
        }
    }
    // The two parts go in raw and so must be valid JSON, while the entry is encoded here. With
    // both parts empty, "/g/a.iso" gives {"inspection":null,"plan":null,"entry":"/g/a.iso"}.
    return R"({"inspection":)" + (inspection.empty() ? std::string("null") : inspection) + R"(,"plan":)" +
           (plan.empty() ? std::string("null") : plan) + R"(,"entry":)" + json::JsonValue(entry).to_json_string() + "}";
}
inline ScriptedSession* of(ZentarisSession* s) { return reinterpret_cast<ScriptedSession*>(s); }
inline ZentarisSession* handle(ScriptedSession* s) { return reinterpret_cast<ZentarisSession*>(s); }
// Cuts the message to fit and always ends it with a zero: a buffer of 4 keeps "no " from "no such
// game".
inline void writeError(char* buffer, size_t size, const std::string& message) {
    if (buffer == nullptr || size == 0) return;
    const size_t n = std::min(size - 1, message.size());
    std::memcpy(buffer, message.data(), n);
    buffer[n] = 0;
}

}  // namespace scripted

// The lambdas capture nothing and find the script through instance(), so one table serves every
// test, whatever reset() has cleared.
inline app::emulation::ZentarisLibrary ScriptedZentaris::table() {
    using namespace scripted;
    app::emulation::ZentarisLibrary t;
    t.free_string = [](char* s) { std::free(s); };
    // The host must pass back the length it got from session_save_state, as a length of 0 frees
    // nothing.
    t.free_bytes = [](uint8_t* b, size_t n) {
        if (b != nullptr && n != 0) std::free(b);
    };
    t.version_json = [] { return text(R"({"engine":"Zentaris Core","version":"scripted"})"); };
    t.catalog_json = [] { return text(instance().catalogJson); };
    t.refresh_catalog_json = [] { return text(instance().catalogJson); };
    t.download_catalog_json = [] { return text(instance().downloadJson); };
    t.inspect_and_plan_json = [](const char* path, uint32_t, bool) {
        ScriptedZentaris& s = instance();
        std::unique_lock lock(s.mutex);
        const std::string gate = "inspect:" + std::string(path);
        // The wait releases the mutex, without which the test could not open the gate. The path is
        // logged only after the gate, unlike in session_open_file.
        s.changed.wait(lock, [&] { return !s.gates.count(gate) || s.gates[gate]; });
        s.queriedPaths.emplace_back(path);
        return text(inspectAndPlan(path, s.inspectJson, s.planJson));
    };
    t.resolve_bootloader_json = [](const char* path, uint32_t, bool) {
        ScriptedZentaris& s = instance();
        std::lock_guard lock(s.mutex);
        s.queriedPaths.emplace_back(path);
        return text(s.planJson);
    };
    t.scan_folder_json = [](const char*, uint32_t, uint32_t) { return text(instance().scanJson); };
    t.probe_libretro_json = [](const char* path) {
        ScriptedZentaris& s = instance();
        std::lock_guard lock(s.mutex);
        s.probedPaths.emplace_back(path);
        return text(s.probeJson);
    };
    t.session_open_file = [](const char* path, char* err, size_t len) -> ZentarisSession* {
        ScriptedZentaris& s = instance();
        std::unique_lock lock(s.mutex);
        // Logged before the wait below, which is what lets entered() see an open that is still
        // held.
        s.openCalls.emplace_back(path);
        s.changed.wait(lock, [&] { return !s.gates.count(path) || s.gates[path]; });
        if (auto found = s.files.find(path); found != s.files.end()) return handle(found->second.get());
        auto refusal = s.refusals.find(path);
        writeError(err, len, refusal != s.refusals.end() ? refusal->second : std::string("no such game"));
        return nullptr;
    };
    t.session_open_demo = [](const char* key, char* err, size_t len) -> ZentarisSession* {
        ScriptedZentaris& s = instance();
        std::lock_guard lock(s.mutex);
        // A null key stands for the "gb" demo.
        if (auto found = s.demos.find(key ? key : "gb"); found != s.demos.end()) return handle(found->second.get());
        writeError(err, len, "unknown demo");
        return nullptr;
    };
    // Counts the close but frees nothing, so the handle stays valid afterwards and a second close
    // shows in the count.
    t.session_close = [](ZentarisSession* h) {
        if (h == nullptr) return;
        ++of(h)->closes;
        if (of(h)->onClose) of(h)->onClose();
    };
    t.session_reset = [](ZentarisSession*) {};
    t.session_set_pad = [](ZentarisSession* h, uint32_t port, uint16_t b, int16_t lx, int16_t ly, int16_t, int16_t) {
        if (h != nullptr && port == 0) of(h)->pads.push_back({b, lx, ly, 0, 0});
    };
    t.session_step_frame_ex = [](ZentarisSession* h) {
        ScriptedSession* session = of(h);
        if (auto clock = instance().clock) session->stepTimes.push_back(clock->now());
        ++session->shade;
        ++session->steps;
        if (session->onStep) session->onStep(*session);
        // Read after onStep has run, so the hook can decide what this very step reports.
        return session->changes;
    };
    t.session_width = [](ZentarisSession* h) { return of(h)->width; };
    t.session_height = [](ZentarisSession* h) { return of(h)->height; };
    // A 4 by 2 frame is 4 * 2 * 4 = 32 bytes. A smaller buffer gets just what fits, and the count
    // written is returned.
    t.session_copy_rgba = [](ZentarisSession* h, uint8_t* out, size_t size) {
        const size_t frame = size_t{of(h)->width} * of(h)->height * 4;
        const size_t n = std::min(size, frame);
        std::memset(out, of(h)->shade, n);
        return n;
    };
    // The capacity counts 16-bit values, not bytes; whatever does not fit is dropped.
    t.session_drain_audio = [](ZentarisSession* h, int16_t* out, size_t capacity) {
        const auto& audio = of(h)->audioPerStep;
        const size_t n = std::min(capacity, audio.size());
        std::copy_n(audio.begin(), n, out);
        return n;
    };
    t.session_sample_rate = [](ZentarisSession* h) { return of(h)->sampleRate; };
    t.session_info_json = [](ZentarisSession* h) { return text(of(h)->infoJson); };
    t.session_save_state = [](ZentarisSession* h, size_t* length) -> uint8_t* {
        const auto& state = of(h)->state;
        // `length` is left untouched on this path, so the caller has to go by the null pointer.
        if (state.empty()) return nullptr;
        auto* bytes = static_cast<uint8_t*>(std::malloc(state.size()));
        std::memcpy(bytes, state.data(), state.size());
        if (length) *length = state.size();
        return bytes;
    };
    t.session_load_state = [](ZentarisSession* h, const uint8_t* bytes, size_t n) {
        if (bytes != nullptr) of(h)->loadedState.assign(bytes, bytes + n);
        ++of(h)->loads;
        // Null or empty input is refused even when acceptsState is true, but it has already been
        // counted as a load.
        return bytes != nullptr && n != 0 && of(h)->acceptsState;
    };
    return t;
}

// Processes GUI events until `done` holds or `seconds` pass.
inline bool waitFor(const std::function<bool()>& done, double seconds = 5.0) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > seconds * 1000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Yields briefly between rounds so that polling does not take the processor from the
        // emulation thread.
        QThread::msleep(1);
    }
    return true;
}

}  // namespace tolvane::testing
