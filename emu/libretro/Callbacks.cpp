/*
 * Answers a libretro core's calls into its host: environment queries, video frames, audio, pad
 * state and OpenGL lookups. Callbacks that use the shared record take its mutex and check that the
 * record exists before touching it. Environment commands pass from cb_environment to
 * answer_environment, which replies through the core's pointer or stores what the core announced.
 * Pictures and sound collect in the record's framebuffer and audio queue. The mutex is not
 * recursive, so core code must not run under it; set_hw_render therefore passes its lock on to
 * destroy_active_hw_gl, which releases it around the core's callback.
 */
#include "emu/libretro/Callbacks.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "core/text/Utf8.h"
#include "emu/libretro/CallbackState.h"
#include "emu/libretro/DecimalText.h"
#include "emu/libretro/PixelConversion.h"

namespace zentaris::libretro {
namespace {

void write_stderr(const std::string& line) { std::fwrite(line.data(), 1, line.size(), stderr); }

// Sixteen digits are enough for a 64-bit address, so the 32-byte buffer cannot run out.
std::string hexadecimal(const void* pointer) {
    char digits[32];
    auto end = std::to_chars(digits, digits + sizeof digits, reinterpret_cast<std::uintptr_t>(pointer), 16).ptr;
    return "0x" + std::string(digits, end);
}

// T is deduced from the argument and decides how many bytes land in the core's variable, so a
// caller must pass exactly the type the command defines: 2U writes an unsigned, 3 an int, false a
// single bool. A null pointer makes the command answer false.
template <typename T>
bool write_to(void* data, T value) {
    if (data == nullptr) return false;
    *static_cast<T*>(data) = value;
    return true;
}

bool is_accepted_and_ignored(unsigned command) {
    switch (command) {
    case RETRO_ENVIRONMENT_SET_ROTATION:
    case RETRO_ENVIRONMENT_SET_MESSAGE:
    case RETRO_ENVIRONMENT_SET_PERFORMANCE_LEVEL:
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
    case RETRO_ENVIRONMENT_SET_VARIABLES:
    case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
    case RETRO_ENVIRONMENT_SET_CONTROLLER_INFO:
    case RETRO_ENVIRONMENT_SET_SERIALIZATION_QUIRKS:
    case RETRO_ENVIRONMENT_SET_CORE_OPTIONS:
    case RETRO_ENVIRONMENT_SET_CORE_OPTIONS_INTL:
    case RETRO_ENVIRONMENT_SET_CORE_OPTIONS_DISPLAY:
    case RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2:
    case RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2_INTL:
    case RETRO_ENVIRONMENT_SET_CORE_OPTIONS_UPDATE_DISPLAY_CALLBACK:
    case RETRO_ENVIRONMENT_SET_MEMORY_MAPS:
    case RETRO_ENVIRONMENT_SET_SUPPORT_ACHIEVEMENTS:
    // Answering true tells the core it may ask for all buttons at once, which cb_input_state
    // serves under RETRO_DEVICE_ID_JOYPAD_MASK.
    case RETRO_ENVIRONMENT_GET_INPUT_BITMASKS: return true;
    default: return false;
    }
}

// A larger announced geometry grows the framebuffer object so that the coming frames fit.
void grow_fbo_for(CallbackState& state, const retro_game_geometry& geometry) {
    if (!state.hw) return;
    // The larger of base and maximum counts, so a core that leaves one at zero is still served:
    // base 640 with maximum 0 gives 640.
    const unsigned width = std::max(geometry.base_width, geometry.max_width);
    const unsigned height = std::max(geometry.base_height, geometry.max_height);
    if (state.hw->fbo_width() < width || state.hw->fbo_height() < height) state.hw->ensure_fbo(width, height);
}

// Replaces the current OpenGL context with one for this request. Other context types are refused
// before anything is torn down, whereas a failed creation leaves the record without a context. The
// core's context_reset is only stored in the new context here, not called.
bool set_hw_render(std::unique_lock<std::mutex>& lock, retro_hw_render_callback* request) {
    if (request == nullptr) return false;
    const int type = request->context_type;
    if (type != RETRO_HW_CONTEXT_OPENGL && type != RETRO_HW_CONTEXT_OPENGL_CORE) return false;
    destroy_active_hw_gl(lock);
    auto& state = callback_state();
    // The lock was released during the teardown, so the record has to be checked again before use.
    if (!state) return false;
    auto created = GlContext::create(type == RETRO_HW_CONTEXT_OPENGL_CORE, request->bottom_left_origin,
                                     request->context_reset, request->context_destroy);
    if (!created.ok()) {
        if (debug_log_enabled()) write_stderr("[hw render] " + created.error() + "\n");
        return false;
    }
    state->hw = std::move(created.value());
    // Filled in only after success; the core uses these two pointers to find its render target and
    // the OpenGL functions.
    request->get_current_framebuffer = &cb_get_current_framebuffer;
    request->get_proc_address = &cb_get_proc_address;
    return true;
}

// Expects the mutex held through `lock` and a record that exists, since it dereferences the record
// at once. The result is what the core sees as "supported" or "not supported".
bool answer_environment(std::unique_lock<std::mutex>& lock, unsigned command, void* data) {
    CallbackState& state = *callback_state();
    switch (command) {
    case RETRO_ENVIRONMENT_GET_OVERSCAN: return write_to(data, false);
    case RETRO_ENVIRONMENT_GET_CAN_DUPE: return write_to(data, true);
    case RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY:
    case RETRO_ENVIRONMENT_GET_CORE_ASSETS_DIRECTORY:
        return !state.system_dir.empty() && write_to(data, state.system_dir.c_str());
    case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY: return !state.save_dir.empty() && write_to(data, state.save_dir.c_str());
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT: {
        if (data == nullptr) return false;
        const int format = *static_cast<const int*>(data);
        // The three libretro formats are numbered 0 to 2; anything else is refused and the format
        // set earlier stays in force.
        if (format < RETRO_PIXEL_FORMAT_0RGB1555 || format > RETRO_PIXEL_FORMAT_RGB565) return false;
        state.pixel_format = static_cast<std::uint32_t>(format);
        return true;
    }
    case RETRO_ENVIRONMENT_SET_HW_RENDER: return set_hw_render(lock, static_cast<retro_hw_render_callback*>(data));
    case RETRO_ENVIRONMENT_GET_VARIABLE: {
        if (data == nullptr) return false;
        auto* variable = static_cast<retro_variable*>(data);
        // Cleared first so that an unknown key leaves the core with null instead of a stale
        // pointer.
        variable->value = nullptr;
        if (variable->key == nullptr) return false;
        const auto found = state.options.find(std::string_view(variable->key));
        if (found == state.options.end()) return false;
        variable->value = found->second.c_str();
        return true;
    }
    case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE: return write_to(data, false);
    case RETRO_ENVIRONMENT_GET_LIBRETRO_PATH: return write_to(data, state.libretro_path.c_str());
    case RETRO_ENVIRONMENT_GET_INPUT_DEVICE_CAPABILITIES:
        // One bit per device number: joypad is 1 and analog is 5, so the value is 2 + 32 = 34,
        // written as 64 bits.
        return write_to(data, std::uint64_t{(1U << RETRO_DEVICE_JOYPAD) | (1U << RETRO_DEVICE_ANALOG)});
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE: return write_to(data, retro_log_callback{&cb_log});
    case RETRO_ENVIRONMENT_SET_SYSTEM_AV_INFO: {
        if (data == nullptr) return true;
        const auto& info = *static_cast<const retro_system_av_info*>(data);
        // Values outside the ranges, NaN included, are ignored while the command still succeeds.
        // The frame rate bounds are exclusive and the sample rate bounds inclusive: 240 fps is
        // dropped, 192000 Hz is kept.
        if (info.timing.fps > 10.0 && info.timing.fps < 240.0) state.pending_fps = info.timing.fps;
        if (info.timing.sample_rate >= 8000.0 && info.timing.sample_rate <= 192000.0) {
            state.pending_sample_rate = info.timing.sample_rate;
        }
        grow_fbo_for(state, info.geometry);
        return true;
    }
    case RETRO_ENVIRONMENT_SET_GEOMETRY:
        if (data != nullptr) grow_fbo_for(state, *static_cast<const retro_game_geometry*>(data));
        return true;
    case RETRO_ENVIRONMENT_GET_USERNAME: return write_to(data, state.username.c_str());
    case RETRO_ENVIRONMENT_GET_LANGUAGE: return write_to(data, unsigned{RETRO_LANGUAGE_ENGLISH});
    case RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION: return write_to(data, 2U);
    case RETRO_ENVIRONMENT_GET_PREFERRED_HW_RENDER: return write_to(data, unsigned{RETRO_HW_CONTEXT_OPENGL_CORE});
    case RETRO_ENVIRONMENT_GET_AUDIO_VIDEO_ENABLE: return write_to(data, 3);
    case RETRO_ENVIRONMENT_GET_FASTFORWARDING: return write_to(data, false);
    // Refused explicitly, which keeps it out of the log of unhandled commands below.
    case RETRO_ENVIRONMENT_SET_HW_SHARED_CONTEXT: return false;
    default: break;
    }
    if (is_accepted_and_ignored(command)) return true;
    if (debug_log_enabled()) {
        // The low 16 bits are the command number without its flag bits: 65581 is logged as
        // base=45, exp=true.
        write_stderr("[env unhandled] cmd=" + decimal(command) + " (base=" + decimal(command & 0xFFFFU) +
                     ", exp=" + ((command & RETRO_ENVIRONMENT_EXPERIMENTAL) != 0 ? "true" : "false") + ")\n");
    }
    return false;
}

}  // namespace

bool debug_log_enabled() {
    static const bool enabled = std::getenv("ZENTARIS_DEBUG_LOG") != nullptr;
    return enabled;
}

bool cb_environment(unsigned command, void* data) {
    try {
        std::unique_lock lock(callback_state_mutex());
        if (!callback_state()) return false;
        return answer_environment(lock, command, data);
    } catch (...) {
        return false;
    }
}

void cb_video_refresh(const void* data, unsigned width, unsigned height, std::size_t pitch) {
    if (debug_log_enabled()) {
        static std::atomic<std::uint64_t> calls{0};
        const std::uint64_t count = calls.fetch_add(1);
        // Logs calls 0 to 7 and then one in sixty (60, 120 and so on), so a running game does not
        // flood the log.
        if (count < 8 || count % 60 == 0) {
            write_stderr("[video #" + decimal(count) + "] data=" + hexadecimal(data) + " w=" + decimal(width) +
                         " h=" + decimal(height) + " pitch=" + decimal(pitch) + "\n");
        }
    }
    // A null picture means "show the last frame again", which GET_CAN_DUPE allows; the framebuffer
    // and frame_ready stay as they are.
    if (data == nullptr || width == 0 || height == 0) return;
    try {
        std::lock_guard lock(callback_state_mutex());
        auto& state = callback_state();
        if (!state) return;
        // This marker is not a readable address, so it must be recognised before the pixels are
        // touched. The picture then comes from the context's framebuffer object.
        if (data == RETRO_HW_FRAME_BUFFER_VALID) {
            if (!state->hw) return;
            state->hw->read_back(width, height, state->readback, state->framebuffer);
            state->frame_ready = true;
            return;
        }
        // Resizing comes first so that the converter has room for width times height pixels.
        state->framebuffer.resize(width, height);
        state->frame_ready = true;
        convert_frame_to_rgba(data, width, height, pitch, state->pixel_format, state->framebuffer.pixels().data());
    } catch (...) {}
}

void cb_audio_sample(std::int16_t left, std::int16_t right) {
    try {
        std::lock_guard lock(callback_state_mutex());
        auto& state = callback_state();
        // Both values go in or neither does, which keeps left and right paired in the queue.
        if (!state || state->audio.size() >= kAudioQueueLimit) return;
        state->audio.push_back(left);
        state->audio.push_back(right);
    } catch (...) {}
}

std::size_t cb_audio_batch(const std::int16_t* data, std::size_t frames) {
    if (data == nullptr || frames == 0) return 0;
    try {
        std::lock_guard lock(callback_state_mutex());
        auto& state = callback_state();
        if (!state) return frames;
        auto& queue = state->audio;
        const std::size_t room = queue.size() < kAudioQueueLimit ? kAudioQueueLimit - queue.size() : 0;
        // Comparing with room / 2 avoids overflow in frames * 2. With 32,760 values queued, room
        // is 8; a batch of 10 frames then adds 8 values, or 4 frames, and the other 6 are dropped.
        const std::size_t taken = frames <= room / 2 ? frames * 2 : room;
        queue.insert(queue.end(), data, data + taken);
    } catch (...) {}
    // Dropped frames count as taken too, so a core does not try to send them again.
    return frames;
}

void cb_input_poll() {}

std::int16_t cb_input_state(unsigned port, unsigned device, unsigned index, unsigned id) {
    // The record holds four pads, so ports 0 to 3 are valid.
    if (port > 3) return 0;
    std::lock_guard lock(callback_state_mutex());
    const auto& state = callback_state();
    if (!state) return 0;
    const PadInput& pad = state->pads[port];
    // Masking removes the subclass bits, so a core's own variant of a joypad or analog pad is
    // treated as its base device.
    switch (device & RETRO_DEVICE_MASK) {
    case RETRO_DEVICE_JOYPAD:
        // The whole button set in one value; with bit 15 set it is negative as a signed number,
        // but the bits are unchanged.
        if (id == RETRO_DEVICE_ID_JOYPAD_MASK) return static_cast<std::int16_t>(pad.buttons);
        return id < 16 ? static_cast<std::int16_t>((pad.buttons >> id) & 1U) : 0;
    case RETRO_DEVICE_ANALOG:
        if (index == RETRO_DEVICE_INDEX_ANALOG_LEFT) {
            return id == RETRO_DEVICE_ID_ANALOG_X ? pad.left_x : id == RETRO_DEVICE_ID_ANALOG_Y ? pad.left_y : 0;
        }
        if (index == RETRO_DEVICE_INDEX_ANALOG_RIGHT) {
            return id == RETRO_DEVICE_ID_ANALOG_X ? pad.right_x : id == RETRO_DEVICE_ID_ANALOG_Y ? pad.right_y : 0;
        }
        if (index == RETRO_DEVICE_INDEX_ANALOG_BUTTON && id < 16) {
            // Buttons are stored as on or off, so an analog query gets full pressure or none.
            return ((pad.buttons >> id) & 1U) != 0 ? std::int16_t{32767} : std::int16_t{0};
        }
        return 0;
    default: return 0;
    }
}

void cb_log(int level, const char* format, ...) {
    if (!debug_log_enabled() || format == nullptr) return;
    try {
        write_stderr("[libretro L" + decimal(level) + "] " + tolvane::text::toValidUtf8(format));
    } catch (...) {}
}

std::uintptr_t cb_get_current_framebuffer() {
    std::lock_guard lock(callback_state_mutex());
    const auto& state = callback_state();
    // Growing the framebuffer object keeps its name, so a value the core already holds stays
    // usable while the context lives. Without a context the answer is 0.
    return state && state->hw ? state->hw->fbo() : 0;
}

retro_proc_address_t cb_get_proc_address(const char* name) {
    {
        std::lock_guard lock(callback_state_mutex());
        const auto& state = callback_state();
        if (!state || !state->hw) return nullptr;
    }
    // The lookup uses only the process-wide OpenGL library, so it needs no lock.
    return GlContext::proc_address(name);
}

}  // namespace zentaris::libretro
