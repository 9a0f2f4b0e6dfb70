#pragma once

#include <optional>
#include <string>

#include "emu/capi/zentaris.h"

namespace tolvane::app::emulation {

// Every call the host makes into the emulation library, as one table of function pointers. The host never
// names a zentaris_* function anywhere else, so tests hand it a scripted table and the real program the
// linked library's.
struct ZentarisLibrary {
    decltype(&zentaris_free_string) free_string = nullptr;
    decltype(&zentaris_free_bytes) free_bytes = nullptr;
    decltype(&zentaris_version_json) version_json = nullptr;
    decltype(&zentaris_catalog_json) catalog_json = nullptr;
    decltype(&zentaris_refresh_catalog_json) refresh_catalog_json = nullptr;
    decltype(&zentaris_download_catalog_json) download_catalog_json = nullptr;
    decltype(&zentaris_inspect_and_plan_json) inspect_and_plan_json = nullptr;
    decltype(&zentaris_resolve_bootloader_json) resolve_bootloader_json = nullptr;
    decltype(&zentaris_scan_folder_json) scan_folder_json = nullptr;
    decltype(&zentaris_detect_archive_json) detect_archive_json = nullptr;
    decltype(&zentaris_probe_libretro_json) probe_libretro_json = nullptr;
    decltype(&zentaris_session_open_file) session_open_file = nullptr;
    decltype(&zentaris_session_open_demo) session_open_demo = nullptr;
    decltype(&zentaris_session_close) session_close = nullptr;
    decltype(&zentaris_session_reset) session_reset = nullptr;
    decltype(&zentaris_session_set_pad) session_set_pad = nullptr;
    decltype(&zentaris_session_step_frame_ex) session_step_frame_ex = nullptr;
    decltype(&zentaris_session_width) session_width = nullptr;
    decltype(&zentaris_session_height) session_height = nullptr;
    decltype(&zentaris_session_copy_rgba) session_copy_rgba = nullptr;
    decltype(&zentaris_session_drain_audio) session_drain_audio = nullptr;
    decltype(&zentaris_session_sample_rate) session_sample_rate = nullptr;
    decltype(&zentaris_session_info_json) session_info_json = nullptr;
    decltype(&zentaris_session_save_state) session_save_state = nullptr;
    decltype(&zentaris_session_load_state) session_load_state = nullptr;

    // The table of the library this program is linked with.
    static const ZentarisLibrary& linked();

    // Copies a string the library returned and hands it back to the library; none for a null answer.
    std::optional<std::string> takeText(char* text) const;
};

}  // namespace tolvane::app::emulation
