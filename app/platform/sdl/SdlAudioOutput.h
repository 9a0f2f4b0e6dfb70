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
// the callback plays silence for what is queued and nothing new is queued.
class SdlAudioOutput {
public:
    static constexpr std::size_t maxPendingDrains = 5;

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

private:
    struct Feed {
        std::mutex mutex;
        std::deque<std::vector<std::int16_t>> drains;
        std::size_t frontOffset = 0;
        bool muted = false;
        std::uint64_t underruns = 0;
        // Sound has played since the device opened.
        bool played = false;
        // The queue ran dry while playing: silence until refillDrains are queued, so the next drain does not
        // run dry as narrowly as the last one.
        bool refilling = false;
    };
    static constexpr std::size_t refillDrains = 2;
    static void fill(void* feed, std::uint8_t* stream, int length);

    std::unique_ptr<SdlSubsystem> audio_;
    std::shared_ptr<Feed> feed_;
    std::uint32_t device_ = 0;
    int rate_ = 0;
};

}  // namespace tolvane::app::platform::sdl
