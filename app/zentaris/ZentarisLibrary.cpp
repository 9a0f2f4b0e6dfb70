/*
 * Builds the table that points at the linked library's functions and takes over the strings those
 * functions return. A caller makes its call through a table and passes the result to takeText on
 * that same table.
 */
#include "app/zentaris/ZentarisLibrary.h"

namespace tolvane::app::emulation {

const ZentarisLibrary& ZentarisLibrary::linked() {
    // Built once, on the first call, and kept for the life of the program, so the reference may be
    // stored. The initialisers must follow the order of the struct's declarations, and a member
    // left out here would stay null.
    static const ZentarisLibrary table{
        .free_string = &zentaris_free_string,
        .free_bytes = &zentaris_free_bytes,
        .version_json = &zentaris_version_json,
        .catalog_json = &zentaris_catalog_json,
        .refresh_catalog_json = &zentaris_refresh_catalog_json,
        .download_catalog_json = &zentaris_download_catalog_json,
        .inspect_and_plan_json = &zentaris_inspect_and_plan_json,
        .resolve_bootloader_json = &zentaris_resolve_bootloader_json,
        .scan_folder_json = &zentaris_scan_folder_json,
        .detect_archive_json = &zentaris_detect_archive_json,
        .probe_libretro_json = &zentaris_probe_libretro_json,
        .session_open_file = &zentaris_session_open_file,
        .session_open_demo = &zentaris_session_open_demo,
        .session_close = &zentaris_session_close,
        .session_reset = &zentaris_session_reset,
        .session_set_pad = &zentaris_session_set_pad,
        .session_step_frame_ex = &zentaris_session_step_frame_ex,
        .session_width = &zentaris_session_width,
        .session_height = &zentaris_session_height,
        .session_copy_rgba = &zentaris_session_copy_rgba,
        .session_drain_audio = &zentaris_session_drain_audio,
        .session_sample_rate = &zentaris_session_sample_rate,
        .session_info_json = &zentaris_session_info_json,
        .session_save_state = &zentaris_session_save_state,
        .session_load_state = &zentaris_session_load_state,
    };
    return table;
}

// The table's own free_string releases the text, so a scripted table that returns strings must set
// it too. An empty string is still an answer and differs from none.
std::optional<std::string> ZentarisLibrary::takeText(char* text) const {
    if (text == nullptr) return std::nullopt;
    // The copy has to be complete before free_string runs, because text points into memory the
    // library allocated.
    std::string copy(text);
    free_string(text);
    return copy;
}

}  // namespace tolvane::app::emulation
