/*
 * Owns the one process-wide record that libretro callbacks work on, together with its mutex, and
 * handles its reset and the teardown of its OpenGL context. A reset gathers the folder paths
 * first, then tears down the old context, and swaps in a finished record last, so the mutex is
 * held only briefly.
 */
#include "emu/libretro/CallbackState.h"

#include "emu/libretro/CoreOptions.h"
#include "emu/libretro/SupportFolders.h"

namespace zentaris::libretro {
namespace {

inline constexpr std::size_t kAudioReserve = 8192;

// A C string handed to a core cannot carry a NUL byte.
std::string without_nul(std::string text, std::string_view replacement) {
    if (text.find('\0') != std::string::npos) return std::string(replacement);
    return text;
}

}  // namespace

std::mutex& callback_state_mutex() {
    // Never destroyed: a core may still call back while the process exits.
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::optional<CallbackState>& callback_state() {
    static auto* state = new std::optional<CallbackState>();
    return *state;
}

void destroy_active_hw_gl(std::unique_lock<std::mutex>& lock) {
    auto& state = callback_state();
    retro_hw_context_reset_t context_destroy = nullptr;
    if (state && state->hw) {
        state->hw->make_current();
        context_destroy = state->hw->take_context_destroy();
    }
    // The core may call back into the host from here, and the mutex is not recursive, so holding
    // it would deadlock.
    if (context_destroy != nullptr) {
        lock.unlock();
        context_destroy();
        lock.lock();
    }
    // Checked again because the record may have changed while the lock was released.
    if (state && state->hw) {
        std::unique_ptr<GlContext> hw = std::move(state->hw);
        hw.reset();
    }
}

void destroy_active_hw_gl() {
    std::unique_lock lock(callback_state_mutex());
    destroy_active_hw_gl(lock);
}

void init_callback_state(std::string_view core_path) {
    std::string system_dir;
    std::string save_dir;
    if (auto base = zentaris_data_folder()) {
        const auto system = *base / "System";
        const auto saves = *base / "Saves";
        create_private_folders(system);
        create_private_folders(saves);
        system_dir = without_nul(system.string(), "");
        save_dir = without_nul(saves.string(), "");
    }

    destroy_active_hw_gl();

    CallbackState fresh;
    fresh.audio.reserve(kAudioReserve);
    fresh.system_dir = std::move(system_dir);
    fresh.save_dir = std::move(save_dir);
    fresh.libretro_path = without_nul(std::string(core_path), "");
    fresh.options = default_core_options();

    // Declared outside the locked block so that the old record's buffers and strings are freed
    // after the mutex is released.
    std::optional<CallbackState> previous;
    {
        std::lock_guard lock(callback_state_mutex());
        previous = std::exchange(callback_state(), std::move(fresh));
    }
}

}  // namespace zentaris::libretro
