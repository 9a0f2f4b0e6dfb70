/*
 * Plays 16-bit stereo sound through an SDL device that pulls its data from a queue. enqueue() adds
 * scaled blocks, called drains, at the back, and SDL's audio thread calls fill() to take samples
 * from the front. Both sides meet in the Feed, whose mutex guards the queue, the mute flag and the
 * underrun state. The device holds only a raw pointer to the Feed, so it has to be closed before
 * the Feed is released.
 */
#include "app/platform/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/platform/sdl/SdlSubsystem.h"

namespace tolvane::app::platform::sdl {

SdlAudioOutput::SdlAudioOutput() = default;

SdlAudioOutput::~SdlAudioOutput() { close(); }

bool SdlAudioOutput::disabledByEnvironment() {
    return std::getenv("TOLVANE_AUTOTEST") != nullptr || std::getenv("TOLVANE_SHOT_DIR") != nullptr;
}

bool SdlAudioOutput::open(int sampleRate, bool muted) {
    close();
    if (disabledByEnvironment()) return false;
    // The audio subsystem is acquired once and kept across close(), so reopening does not start it
    // again.
    if (!audio_) audio_ = SdlSubsystem::acquire(SDL_INIT_AUDIO);
    if (!audio_) return false;
    auto feed = std::make_shared<Feed>();
    feed->muted = muted;
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(callbackFrames(sampleRate));
    wanted.callback = &SdlAudioOutput::fill;
    wanted.userdata = feed.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts from exactly this format to whatever the device plays.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) return false;
    feed_ = std::move(feed);
    device_ = device;
    rate_ = sampleRate;
    // SDL opens devices paused; the callback starts only now, with the feed and device already
    // stored.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Rounds up in 64-bit arithmetic. A 10 ms period at 11025 Hz, for example, would be 110.25 frames
// and give (110250 + 999) / 1000 = 111.
int SdlAudioOutput::callbackFrames(int sampleRate) {
    // One frame past the exact count for a rate that does not divide evenly, so the period is never shorter.
    const long long frames = (static_cast<long long>(sampleRate) * callbackMilliseconds + 999) / 1000;
    return static_cast<int>(frames);
}

void SdlAudioOutput::close() {
    if (device_ != 0) {
        // Closing waits for a running callback, so the feed is no longer touched afterwards.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    feed_.reset();
    rate_ = 0;
}

bool SdlAudioOutput::enqueue(const std::int16_t* samples, std::size_t count) {
    if (!feed_ || count < 2) return false;
    // Only whole stereo frames are queued: 5 samples make 2 frames, and the fifth is dropped.
    const std::size_t frames = count / 2;
    std::lock_guard lock(feed_->mutex);
    // A full queue refuses new sound rather than letting the delay grow.
    if (feed_->muted || feed_->drains.size() >= maxPendingDrains) return false;
    std::vector<std::int16_t>& drain = feed_->drains.emplace_back(frames * 2);
    std::transform(samples, samples + frames * 2, drain.begin(),
                   [](std::int16_t sample) { return static_cast<std::int16_t>(std::lround(sample * mainVolume)); });
    return true;
}

// Drains already queued are kept; while muted, fill() uses them up as silence, so unmuting does
// not replay old sound.
void SdlAudioOutput::setMuted(bool muted) {
    if (!feed_) return;
    std::lock_guard lock(feed_->mutex);
    feed_->muted = muted;
}

// A drain that is partly played still counts.
std::size_t SdlAudioOutput::pendingDrains() const {
    if (!feed_) return 0;
    std::lock_guard lock(feed_->mutex);
    return feed_->drains.size();
}

std::uint64_t SdlAudioOutput::underruns() const {
    if (!feed_) return 0;
    std::lock_guard lock(feed_->mutex);
    return feed_->underruns;
}

void SdlAudioOutput::fill(void* userdata, std::uint8_t* stream, int length) {
    auto* feed = static_cast<Feed*>(userdata);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    // SDL gives the length in bytes, while the queue counts single samples: 1920 bytes are 960
    // samples, or 480 stereo frames.
    std::size_t wanted = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    std::lock_guard lock(feed->mutex);
    // After running dry, playback stays silent until enough drains have gathered, instead of
    // breaking up again at each late one. These silent periods do not count as further underruns.
    if (feed->refilling && feed->drains.size() < refillDrains) {
        std::fill_n(out, wanted, std::int16_t{0});
        return;
    }
    feed->refilling = false;
    while (wanted > 0 && !feed->drains.empty()) {
        const std::vector<std::int16_t>& front = feed->drains.front();
        // A drain may span several callbacks, and a callback several drains. With 960 samples in
        // front, offset 800 and 400 wanted, this takes 160, drops the drain and gets 240 from the
        // next.
        const std::size_t take = std::min(wanted, front.size() - feed->frontOffset);
        if (feed->muted) {
            std::fill_n(out, take, std::int16_t{0});
        } else {
            std::memcpy(out, front.data() + feed->frontOffset, take * sizeof(std::int16_t));
        }
        out += take;
        wanted -= take;
        feed->frontOffset += take;
        if (feed->frontOffset == front.size()) {
            feed->drains.pop_front();
            feed->frontOffset = 0;
        }
    }
    // The queue ran out within this period: the remainder must be filled, as SDL plays the whole
    // buffer.
    if (wanted > 0) {
        std::fill_n(out, wanted, std::int16_t{0});
        ++feed->underruns;
        feed->refilling = true;
    }
}

}  // namespace tolvane::app::platform::sdl
