/*
 * Loads a libretro core from a shared library, drives it frame by frame, and passes input, sound,
 * pictures and save states between it and the host. The core calls back through plain functions
 * that carry no object pointer, so both sides meet in one shared callback state guarded by a
 * mutex. `load` sets up that state, registers the callbacks, initialises the core and hands it the
 * game; only then does the returned object hold the entry points. Each frame then runs the core
 * without holding the mutex and collects what was left in the shared state. The destructor unloads
 * the game before it deinitialises the core.
 */
#include "emu/libretro/LibretroDynamicCore.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/text/Utf8.h"
#include "emu/libretro/CallbackState.h"
#include "emu/libretro/Callbacks.h"
#include "emu/libretro/CoreProbe.h"
#include "emu/libretro/DecimalText.h"

namespace zentaris::libretro {
namespace {

using formats::ConsoleSystem;

// The entry points used only while loading.
struct LoadEntryPoints {
    void (*retro_set_environment)(retro_environment_t) = nullptr;
    void (*retro_set_video_refresh)(retro_video_refresh_t) = nullptr;
    void (*retro_set_audio_sample)(retro_audio_sample_t) = nullptr;
    void (*retro_set_audio_sample_batch)(retro_audio_sample_batch_t) = nullptr;
    void (*retro_set_input_poll)(retro_input_poll_t) = nullptr;
    void (*retro_set_input_state)(retro_input_state_t) = nullptr;
    void (*retro_init)() = nullptr;
    void (*retro_get_system_info)(retro_system_info*) = nullptr;
    void (*retro_get_system_av_info)(retro_system_av_info*) = nullptr;
    bool (*retro_load_game)(const retro_game_info*) = nullptr;
};

// The slot's own type decides the signature looked up. The slot is written only on success; an
// empty result means the symbol was found.
template <typename Function>
FailureText resolve(void* library, Function& slot, const char* name) {
    auto entry = load_sym<Function>(library, name);
    if (!entry.ok()) return entry.error();
    slot = entry.value();
    return std::nullopt;
}

// The required entry points in the order they are looked up; the first one missing is reported.
FailureText resolve_required(void* library, LoadEntryPoints& load, LibretroDynamicCore::EntryPoints& kept) {
    FailureText failure;
    // Once one lookup fails, the later steps do nothing. If `retro_init` is missing,
    // `retro_deinit` and those after it are not looked up, and the error names `retro_init`.
    auto step = [&](auto& slot, const char* name) {
        if (!failure) failure = resolve(library, slot, name);
    };
    step(load.retro_set_environment, "retro_set_environment");
    step(load.retro_set_video_refresh, "retro_set_video_refresh");
    step(load.retro_set_audio_sample, "retro_set_audio_sample");
    step(load.retro_set_audio_sample_batch, "retro_set_audio_sample_batch");
    step(load.retro_set_input_poll, "retro_set_input_poll");
    step(load.retro_set_input_state, "retro_set_input_state");
    step(load.retro_init, "retro_init");
    step(kept.retro_deinit, "retro_deinit");
    step(load.retro_get_system_info, "retro_get_system_info");
    step(load.retro_get_system_av_info, "retro_get_system_av_info");
    step(load.retro_load_game, "retro_load_game");
    step(kept.retro_unload_game, "retro_unload_game");
    step(kept.retro_reset, "retro_reset");
    step(kept.retro_run, "retro_run");
    step(kept.retro_serialize_size, "retro_serialize_size");
    step(kept.retro_serialize, "retro_serialize");
    step(kept.retro_unserialize, "retro_unserialize");
    return failure;
}

// Systems not listed, including any added to the enum later, get the plain joypad.
unsigned port_device_for(ConsoleSystem system) {
    switch (system) {
    case ConsoleSystem::Ps2:
    case ConsoleSystem::Psp:
    case ConsoleSystem::N64:
    case ConsoleSystem::GameCube:
    case ConsoleSystem::Wii:
    case ConsoleSystem::Dreamcast: return RETRO_DEVICE_ANALOG;
    default: return RETRO_DEVICE_JOYPAD;
    }
}

// Both limits are excluded, and NaN fails the comparisons too, so the caller falls back to its
// default rate.
bool fps_in_range(double fps) { return fps > 10.0 && fps < 240.0; }
bool sample_rate_in_range(double rate) { return rate >= 8000.0 && rate <= 192000.0; }

// Builds the framebuffer object at the core's largest picture and lets the core set up its GL objects.
void prepare_hardware_context(std::uint32_t width, std::uint32_t height, const retro_game_geometry& geometry) {
    // The pointer is copied out under the lock and called after it is released, because the core's
    // reset code may call back into the host.
    retro_hw_context_reset_t context_reset = nullptr;
    {
        std::lock_guard lock(callback_state_mutex());
        auto& state = callback_state();
        if (!state || !state->hw) return;
        // Each side takes the larger of the two sizes: a 640x480 base with a 1920x1080 maximum
        // asks for 1920x1080. If both sides already fit, the existing object is kept.
        const std::uint32_t w = std::max(width, geometry.max_width);
        const std::uint32_t h = std::max(height, geometry.max_height);
        if (state->hw->fbo_width() < w || state->hw->fbo_height() < h) state->hw->ensure_fbo(w, h);
        // The core creates its GL objects in `context_reset`, which needs the context current on
        // this thread.
        state->hw->make_current();
        context_reset = state->hw->context_reset();
    }
    if (context_reset != nullptr) context_reset();
    // The state is looked up again because the lock was released meanwhile. Unbinding matters
    // because a context can be current on only one thread at a time, and frames may run on another
    // thread than the load.
    std::lock_guard lock(callback_state_mutex());
    auto& state = callback_state();
    if (state && state->hw) state->hw->make_none_current();
}

}  // namespace

// "My Core" becomes "libretro:my_core". Only ASCII capitals and spaces change, whatever the
// locale; other bytes, such as those of UTF-8 letters, pass through.
std::string libretro_core_id(std::string_view name) {
    std::string id = "libretro:";
    for (char c : name) {
        if (c == ' ') {
            id += '_';
        } else if (c >= 'A' && c <= 'Z') {
            id += static_cast<char>(c - 'A' + 'a');
        } else {
            id += c;
        }
    }
    return id;
}

Outcome<std::unique_ptr<LibretroDynamicCore>> LibretroDynamicCore::load(
    const std::filesystem::path& core_path, ConsoleSystem system, std::string title,
    const std::optional<std::filesystem::path>& game_path, std::vector<std::uint8_t> game_bytes) {
    using Result = Outcome<std::unique_ptr<LibretroDynamicCore>>;
    const std::string& native = core_path.native();
    // `c_str()` would end at an embedded NUL, and a different, shorter path would be opened.
    if (native.find('\0') != std::string::npos) return Result::failure("Invalid core path");
    LibraryHandle library = open_library(native.c_str());
    if (!library) return Result::failure("dlopen failed: " + last_dlerror());

    auto api_version = load_sym<unsigned (*)()>(library.get(), "retro_api_version");
    if (!api_version.ok()) return Result::failure(api_version.error());
    const unsigned version = api_version.value()();
    if (version != RETRO_API_VERSION) {
        return Result::failure("Unsupported Libretro API version " + decimal(version));
    }

    LoadEntryPoints load;
    EntryPoints kept;
    if (auto missing = resolve_required(library.get(), load, kept)) return Result::failure(*missing);
    const SetControllerPortDevice set_port_device = load_optional_sym(library.get());

    // This must come before the callbacks are registered, since a core may call the environment
    // callback from within `retro_set_environment` itself.
    init_callback_state(tolvane::text::toValidUtf8(native));

    load.retro_set_environment(&cb_environment);
    load.retro_set_video_refresh(&cb_video_refresh);
    load.retro_set_audio_sample(&cb_audio_sample);
    load.retro_set_audio_sample_batch(&cb_audio_batch);
    load.retro_set_input_poll(&cb_input_poll);
    load.retro_set_input_state(&cb_input_state);
    load.retro_init();

    retro_system_info system_info{};
    load.retro_get_system_info(&system_info);
    const std::string name = core_text(system_info.library_name, "libretro-core");

    // The core object owns the game from here on; it unloads only once the game is loaded.
    std::unique_ptr<LibretroDynamicCore> core(new LibretroDynamicCore());
    // The bytes and path move into the object before their addresses are taken, so the pointers in
    // `game` stay valid after this function returns.
    core->game_bytes_ = std::move(game_bytes);
    core->game_path_text_ = "memory.rom";
    if (game_path && game_path->native().find('\0') == std::string::npos) core->game_path_text_ = game_path->native();
    retro_game_info game{};
    game.path = core->game_path_text_.c_str();
    // An empty vector may still return a non-null pointer, so a game without bytes is passed
    // explicitly as null with size 0.
    game.data = core->game_bytes_.empty() ? nullptr : core->game_bytes_.data();
    game.size = core->game_bytes_.size();
    if (!load.retro_load_game(&game)) {
        // `entry_` is not filled in yet, so the destructor will not do this. No game was loaded,
        // so `retro_unload_game` is not called.
        kept.retro_deinit();
        destroy_active_hw_gl();
        // The core was initialised: its file stays open, as its own clean-up may still run from it.
        static_cast<void>(library.release());
        return Result::failure("Libretro core `" + name + "` rejected ROM `" + title + "`");
    }

    // The core can only be asked for this after the game is loaded, as size and timing may depend
    // on the game.
    retro_system_av_info av{};
    load.retro_get_system_av_info(&av);
    // Each side is raised on its own: 256x128 becomes 256x144, and a reported 0x0 becomes 160x144.
    const std::uint32_t width = std::max(av.geometry.base_width, 160U);
    const std::uint32_t height = std::max(av.geometry.base_height, 144U);
    // A rate of 59.94 is kept, while 0 becomes 60; likewise a sample rate of 44100 is kept and 0
    // becomes 48000.
    core->target_fps_ = fps_in_range(av.timing.fps) ? av.timing.fps : 60.0;
    core->sample_rate_ = sample_rate_in_range(av.timing.sample_rate) ? av.timing.sample_rate : 48000.0;

    if (set_port_device != nullptr) set_port_device(0, port_device_for(system));
    prepare_hardware_context(width, height, av.geometry);

    // From here on the destructor unloads the game and deinitialises the core.
    core->entry_ = kept;
    core->core_id_ = libretro_core_id(name);
    core->title_ = std::move(title);
    core->framebuffer_ = Framebuffer(width, height);
    core->library_ = std::move(library);
    core->system_ = system;
    return Result::success(std::move(core));
}

LibretroDynamicCore::~LibretroDynamicCore() {
    // A null entry means loading never finished, so there is no game to unload.
    if (entry_.retro_unload_game == nullptr) return;
    destroy_active_hw_gl();
    entry_.retro_unload_game();
    entry_.retro_deinit();
}

// Returns true only if the core delivered a new picture during this call. Timing changes are taken
// over even when it did not.
bool LibretroDynamicCore::step_frame_dirty() {
    {
        std::lock_guard lock(callback_state_mutex());
        auto& state = callback_state();
        if (state) {
            // Cleared before the run so that a picture from an earlier frame is not reported as
            // new.
            state->frame_ready = false;
            if (state->hw) state->hw->make_current();
        }
    }
    entry_.retro_run();
    ++frame_count_;
    std::lock_guard lock(callback_state_mutex());
    auto& state = callback_state();
    if (!state) return false;
    // The exchange empties the pending value, so a rate change announced during the run is applied
    // once.
    if (state->pending_fps) target_fps_ = *std::exchange(state->pending_fps, std::nullopt);
    if (state->pending_sample_rate) sample_rate_ = *std::exchange(state->pending_sample_rate, std::nullopt);
    if (!state->frame_ready) return false;
    // The shared state receives the previous picture in return, so its contents are out of date
    // until the next frame is written.
    std::swap(framebuffer_, state->framebuffer);
    return true;
}

// The context is bound for the reset, as the core may use OpenGL there, and unbound afterwards.
void LibretroDynamicCore::reset() {
    {
        std::lock_guard lock(callback_state_mutex());
        auto& state = callback_state();
        if (state && state->hw) state->hw->make_current();
    }
    entry_.retro_reset();
    std::lock_guard lock(callback_state_mutex());
    auto& state = callback_state();
    if (state && state->hw) state->hw->make_none_current();
}

void LibretroDynamicCore::set_input(std::uint32_t port, PadInput input) {
    std::lock_guard lock(callback_state_mutex());
    auto& state = callback_state();
    // The pad stays as set until the next call for that port; ports beyond the array are ignored.
    if (state && port < state->pads.size()) state->pads[port] = input;
}

std::vector<std::int16_t> LibretroDynamicCore::drain_audio_samples() {
    std::lock_guard lock(callback_state_mutex());
    auto& state = callback_state();
    if (!state) return {};
    // Leaves an empty buffer behind, so each sample is handed out once.
    return std::exchange(state->audio, {});
}

Outcome<std::vector<std::uint8_t>> LibretroDynamicCore::save_state() {
    using Result = Outcome<std::vector<std::uint8_t>>;
    // The size is asked for on every save, since a core may report a different one later.
    const std::size_t size = entry_.retro_serialize_size();
    if (size == 0) return Result::failure("Core does not support save states");
    std::vector<std::uint8_t> buffer(size, 0);
    if (!entry_.retro_serialize(buffer.data(), buffer.size())) return Result::failure("retro_serialize failed");
    return Result::success(std::move(buffer));
}

FailureText LibretroDynamicCore::load_state(std::span<const std::uint8_t> bytes) {
    // A core reads as many bytes as its state takes, whatever count it is given: a shorter buffer would be
    // read past its end, so it never reaches the core.
    const std::size_t needed = entry_.retro_serialize_size();
    // With 1000 bytes needed, 999 are refused here, while 1000 or 1200 go to the core with their
    // full count.
    if (bytes.size() < needed) {
        return "State of " + decimal(bytes.size()) + " bytes is shorter than the core's " + decimal(needed) + " bytes";
    }
    if (!entry_.retro_unserialize(bytes.data(), bytes.size())) return "retro_unserialize failed";
    return std::nullopt;
}

}  // namespace zentaris::libretro
