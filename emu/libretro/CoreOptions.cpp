/*
 * Holds a fixed table of core option values and turns it into a map that can be searched by key. A
 * reset of the callback state stores such a map in the record, and the environment callback
 * answers a core's GET_VARIABLE from it with pointers into its strings. A key that is not in the
 * table is answered with false and a null value.
 */
#include "emu/libretro/CoreOptions.h"

#include <array>
#include <utility>

namespace zentaris::libretro {
namespace {

// The array size must equal the number of rows. A surplus row does not compile, but a missing one
// leaves a pair of null pointers, from which the map's strings cannot be built. Spellings follow
// the individual core, so "true" and "enabled" are not interchangeable.
constexpr std::array<std::pair<const char*, const char*>, 53> kDefaults{{
    {"dolphin_renderer", "Hardware"},
    {"dolphin_efb_scale", "x1 (640 x 528)"},
    {"dolphin_osd_enabled", "disabled"},
    {"dolphin_skip_gc_bios", "enabled"},
    {"dolphin_dsp_hle", "enabled"},
    {"dolphin_dsp_jit", "enabled"},
    {"dolphin_fastmem", "enabled"},
    {"dolphin_fast_disc_speed", "disabled"},
    {"dolphin_progressive_scan", "enabled"},
    {"dolphin_shader_compilation_mode", "sync"},
    {"dolphin_main_cpu_thread", "disabled"},
    {"dolphin_sync_gpu", "enabled"},
    {"dolphin_early_xfb_output", "disabled"},
    {"dolphin_efb_access_enable", "enabled"},
    {"dolphin_efb_emulate_format_changes", "enabled"},
    {"dolphin_wait_for_shaders", "disabled"},
    {"dolphin_skip_dupe_frames", "disabled"},
    {"dolphin_immediate_xfb", "disabled"},
    {"dolphin_efb_to_texture", "enabled"},
    {"dolphin_xfb_to_texture_enable", "enabled"},
    {"dolphin_defer_efb_copies", "disabled"},
    {"dolphin_efb_access_defer_invalidation", "enabled"},
    {"dolphin_gpu_texture_decoding", "enabled"},
    {"dolphin_fast_depth_calculation", "enabled"},
    {"dolphin_log_level", "Warning"},
    {"swanstation_CPU_ExecutionMode", "Recompiler"},
    {"swanstation_GPU_Renderer", "Software"},
    {"swanstation_GPU_ResolutionScale", "1"},
    {"swanstation_GPU_PGXPEnable", "true"},
    {"swanstation_Controller1_ForceAnalog", "false"},
    {"swanstation_Controller1_AnalogDPadInDigitalMode", "true"},
    {"pcsx2_renderer", "OpenGL"},
    {"pcsx2_upscale_multiplier", "2"},
    {"pcsx2_fastboot", "enabled"},
    {"pcsx2_speedhacks_presets", "1"},
    {"ppsspp_backend", "opengl"},
    {"ppsspp_internal_resolution", "960x544"},
    {"ppsspp_cpu_core", "jit"},
    {"ppsspp_fast_memory", "enabled"},
    {"ppsspp_io_timing_method", "Fast"},
    {"reicast_internal_resolution", "1280x960"},
    {"reicast_threaded_rendering", "enabled"},
    {"mupen64plus-rdp-plugin", "angrylion"},
    {"mupen64plus-rsp-plugin", "cxd4"},
    {"mupen64plus-43screensize", "960x720"},
    {"mupen64plus-cpucore", "cached_interpreter"},
    {"beetle_saturn_cdimagecache", "enabled"},
    {"melonds_boot_directly", "enabled"},
    {"melonds_jit_enable", "disabled"},
    {"melonds_threaded_renderer", "enabled"},
    {"citra_graphics_api", "Software"},
    {"citra_use_cpu_jit", "enabled"},
    {"citra_use_hw_shader", "disabled"},
}};

}  // namespace

// Builds a new map on each call, so a caller may change its copy freely. If a key appeared twice
// in the table, emplace would keep the first value. The std::less<> comparator allows lookups by
// string_view without building a string.
std::map<std::string, std::string, std::less<>> default_core_options() {
    std::map<std::string, std::string, std::less<>> options;
    for (const auto& [key, value] : kDefaults) options.emplace(key, value);
    return options;
}

}  // namespace zentaris::libretro
