#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emu/core/Framebuffer.h"
#include "emu/core/PadInput.h"
#include "emu/libretro/GlContext.h"

namespace zentaris::libretro {

// Audio values (left and right count one each) the queue holds at most: 16,384 stereo frames.
inline constexpr std::size_t kAudioQueueLimit = 32768;

// Everything the core's callbacks read or write. The callbacks are plain C functions without a context
// argument, so there is exactly one such record per process and one libretro core is served at a time.
struct CallbackState {
    std::optional<double> pending_fps;
    std::optional<double> pending_sample_rate;
    // The frame being assembled; it trades places with the running core's picture when a frame completes.
    Framebuffer framebuffer{320, 240};
    std::vector<std::uint8_t> readback;
    std::vector<std::int16_t> audio;
    std::unique_ptr<GlContext> hw;
    // Empty when no data folder exists (no home folder): the core is then told there is none.
    std::string system_dir;
    std::string save_dir;
    std::string libretro_path;
    std::string username = "Tolvane";
    // The pointers handed to the core point into these strings, so they stay valid until the next reset.
    std::map<std::string, std::string, std::less<>> options;
    std::array<PadInput, 4> pads{};
    std::uint32_t pixel_format = 0;
    bool frame_ready = false;
};

// The lock and the record it guards; the record is empty until the first `init_callback_state`.
std::mutex& callback_state_mutex();
std::optional<CallbackState>& callback_state();

// Resets the record for a core about to be loaded from `core_path`: creates the System and Saves folders,
// tears down any earlier core's OpenGL context (its context_destroy runs once, without the lock) and builds
// a fresh record.
void init_callback_state(std::string_view core_path);

// Tears down the record's OpenGL context, if any: the core's context_destroy first, without the lock.
void destroy_active_hw_gl();

// The same with the lock already held through `lock`; the lock is released around the core's callback.
void destroy_active_hw_gl(std::unique_lock<std::mutex>& lock);

}  // namespace zentaris::libretro
