/*
 * Opens a game on a given libretro core and hands the caller a heap-allocated session, or null
 * with a message in the caller's buffer.
 */
#include "core/capi/Boundary.h"
#include "emu/capi/Boundary.h"
#include "emu/capi/ZentarisSession.h"
#include "emu/capi/zentaris.h"
#include "emu/libretro/LibretroGameOpening.h"

using tolvane::capi::guarded;

extern "C" {

ZentarisSession* zentaris_session_open_libretro(const char* dylib_path, const char* rom_path, char* err_buf,
                                                size_t err_len) {
    // `guarded` is not given the buffer, so a failure it turns into null leaves no message there;
    // callers should clear the buffer beforehand.
    return guarded<ZentarisSession*>(nullptr, [&]() -> ZentarisSession* {
        const auto core_path = tolvane::capi::readText(dylib_path);
        const auto game_path = tolvane::capi::readText(rom_path);
        if (!core_path || !game_path) {
            zentaris::capi::copy_message(err_buf, err_len, "dylib_path or rom_path is null");
            return nullptr;
        }
        auto opened = zentaris::libretro::open_game_on_libretro_core(std::string(*core_path), std::string(*game_path));
        if (!opened.ok()) {
            zentaris::capi::copy_message(err_buf, err_len, opened.error());
            return nullptr;
        }
        return new ZentarisSession{std::move(opened.value().second)};
    });
}

}  // extern "C"
