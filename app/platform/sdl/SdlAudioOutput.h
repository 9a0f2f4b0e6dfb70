#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace tolvane::app::platform::sdl {

class SdlSubsystem;

// Sound of one emulation session: an SDL device opened at the core's rate (signed 16-bit stereo; SDL
// converts to what the hardware takes), fed from SDL's callback out of a queue of at most five drains. A
// drain that finds five waiting is dropped, so sound never lags the picture by more than that. While muted
// the callback plays silence for what is queued and nothing new is queued. Playing starts, and resumes after
// the queue ran dry, once refillDrains are waiting.
class SdlAudioOutput {
public:
    static constexpr std::size_t maxPendingDrains = 5;
    // The main mixer's output volume: each sample plays at this share of its value, rounded.
    static constexpr double mainVolume = 0.85;

    SdlAudioOutput();
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // True when TOLVANE_AUTOTEST or TOLVANE_SHOT_DIR is present, whatever its value (the empty one too):
    // automated runs make no sound and open no device.
    static bool disabledByEnvironment();

    // Closes any open device, then opens one at `sampleRate` Hz. False (and silence) when sound is disabled
    // or no device opens.
    bool open(int sampleRate, bool muted);
    void close();
    bool isOpen() const { return device_ != 0; }
    // The rate of the open device, 0 when none is open.
    int deviceRate() const { return isOpen() ? rate_ : 0; }

    // Queues the first `count` interleaved samples (an odd last one is dropped). False when nothing was
    // queued: no device, fewer than 2 samples, muted, or five drains still waiting.
    bool enqueue(const std::int16_t* samples, std::size_t count);
    void setMuted(bool muted);

    std::size_t pendingDrains() const;
    // How often the callback ran out of queued sound since the device opened.
    std::uint64_t underruns() const;

    // Drains queued before a new device starts playing, and again after the queue ran dry: the margin that
    // absorbs a late frame. Two more fit under the cap, for frames that come early.
    static constexpr std::size_t refillDrains = 3;
    // Sample frames per callback at `sampleRate`: the fewest that last at least callbackMilliseconds. Drivers
    // that pace themselves by sleeping whole milliseconds (the dummy and disk drivers) then play no faster
    // than the stream's own rate, so they cannot outrun a core that delivers in real time.
    static constexpr int callbackMilliseconds = 16;
    static int callbackFrames(int sampleRate);

private:
    struct Feed {
        std::mutex mutex;
        std::deque<std::vector<std::int16_t>> drains;
        std::size_t frontOffset = 0;
        bool muted = false;
        std::uint64_t underruns = 0;
        // Silence until refillDrains are queued: when the device starts, and after the queue ran dry, so
        // playing resumes with a margin instead of as narrowly as it stopped.
        bool refilling = true;
    };
    static void fill(void* feed, std::uint8_t* stream, int length);

    std::unique_ptr<SdlSubsystem> audio_;
    std::shared_ptr<Feed> feed_;
    std::uint32_t device_ = 0;
    int rate_ = 0;
};

}  // namespace tolvane::app::platform::sdl
