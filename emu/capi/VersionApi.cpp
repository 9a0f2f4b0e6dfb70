/*
 * Takes back the strings and save-state buffers that the C interface hands out, and serves the
 * library's fixed version document.
 */
#include "core/capi/Boundary.h"
#include "emu/capi/Boundary.h"
#include "emu/capi/zentaris.h"

extern "C" {

void zentaris_free_string(char* text) { tolvane::capi::releaseText(text); }

void zentaris_free_bytes(uint8_t* bytes, size_t length) { zentaris::capi::release_bytes(bytes, length); }

char* zentaris_version_json(void) {
    // Static storage lets the lambda below name the array without capturing it.
    static constexpr char kVersion[] =
        "{\"name\":\"Zentaris Core\",\"version\":\"1.3.0\",\"abi\":3,"
        "\"built_in_cores\":[\"gb\",\"gbc\",\"nes\",\"atari2600\",\"chip8\"],"
        "\"libretro_host\":true,\"universal_bootloader\":true,\"ps1_to_ps5_parser\":true,"
        "\"download_catalog\":true,\"folder_scanner\":true,\"archive_sniffer\":true,\"frame_dupe_skip\":true}";
    return tolvane::capi::guarded<char*>(nullptr, [] { return zentaris::capi::hand_out_document(kVersion); });
}
}
