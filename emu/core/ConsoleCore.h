#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "emu/core/Framebuffer.h"
#include "emu/core/Outcome.h"
#include "emu/core/PadInput.h"
#include "emu/formats/ConsoleSystem.h"

namespace zentaris {

// The one interface through which every console core is driven, once a frame: set the pad, step a frame,
// read the picture, drain the audio, now and then save or load a state.
//
// Guarantees of every implementation: id, system and title never change; input set now takes effect in the
// next step; each step advances exactly one frame and counts it; the framebuffer reference stays valid until
// the next call that changes the core; save_state leaves the machine running as it was and load_state leaves
// it unchanged when it refuses the bytes; nothing throws.
class ConsoleCore {
public:
    virtual ~ConsoleCore() = default;

    virtual std::string core_id() const = 0;
    virtual formats::ConsoleSystem system() const = 0;
    virtual std::string title() const = 0;
    // May change after a frame: callers read it again when they need it.
    virtual double target_fps() const = 0;
    // Samples a second of each channel; may change after a frame.
    virtual double sample_rate() const { return 44100.0; }
    // A hardware reset with the same game.
    virtual void reset() = 0;
    // Records the pad; ports a core does not emulate are ignored.
    virtual void set_input(std::uint32_t port, PadInput input) = 0;
    virtual void step_frame() = 0;
    // False only when the frame left the previous picture standing.
    virtual bool step_frame_dirty() {
        step_frame();
        return true;
    }
    virtual const Framebuffer& framebuffer() const = 0;
    // Every sample queued since the last call, interleaved stereo (left, right, ...).
    virtual std::vector<std::int16_t> drain_audio_samples() { return {}; }
    virtual Outcome<std::vector<std::uint8_t>> save_state() = 0;
    virtual FailureText load_state(std::span<const std::uint8_t> bytes) = 0;
    virtual std::uint64_t frame_count() const = 0;
};

}  // namespace zentaris
