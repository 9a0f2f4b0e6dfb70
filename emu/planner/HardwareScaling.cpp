/*
 * Picks display texts and a shader cache size from the system, the memory size and the host kind.
 * The host is sorted first: a host without Apple silicon takes one branch whatever its memory, and
 * the others fall into three bands split at 32 and 96 GB. Inside a band the system's weight,
 * heavy, mid or neither, picks the scale text. Nothing is measured or stored between calls, so
 * equal arguments give equal profiles.
 */
#include "emu/planner/HardwareScaling.h"

#include "core/text/PlatformWording.h"
#include "emu/libretro/DecimalText.h"

namespace zentaris::planner {

namespace {

using S = formats::ConsoleSystem;

// Tested before is_mid in each scale choice. Ps3 is not in this group, so it takes the mid texts
// instead.
bool is_heavy(S system) { return system == S::Ps4 || system == S::Ps5 || system == S::Xbox360; }

bool is_mid(S system) {
    return system == S::Ps3 || system == S::PsVita || system == S::WiiU || system == S::Switch || system == S::Xbox;
}

}  // namespace

// For example, Switch with 16 GB on Apple silicon gives "1×–2× (1080p)" and 1024 MB of shader
// cache; with 64 GB it gives "2×–3× (1440p)" and 4096 MB.
HardwareScalingProfile compute_hardware_scaling(S system, std::uint32_t memory_gb, bool apple_silicon) {
    const std::string gb = libretro::decimal(memory_gb);
    const bool heavy = is_heavy(system);
    HardwareScalingProfile profile;
    if (!apple_silicon) {
        // Here memory shows up only in the label; scale, advice and cache size stay the same for
        // any amount.
        profile.hardware_tier = tolvane::text::platformWording("Intel Mac · ") + gb + " GB";
        profile.recommended_scale = heavy ? "1× Native (720p–1080p)" : "2× Native";
        profile.memory_advisory = tolvane::text::platformWording(
            "Intel x86-64 host; Apple Silicon unified memory gives much higher GPU bandwidth for PS3–PS5.");
        profile.shader_cache_mb = 512;
    } else if (memory_gb <= 31) {
        profile.hardware_tier = tolvane::text::platformWording("Apple Silicon · ") + gb + " GB Unified";
        profile.recommended_scale = heavy            ? "1× Native (720p–1080p)"
                                    : is_mid(system) ? "1×–2× (1080p)"
                                                     : "2×–3× (1080p–1440p)";
        profile.memory_advisory = tolvane::text::platformWording(
            heavy ? "16 GB unified RAM is tight for PS4/PS5 shaders; scales automatically to 2×–4× on 32–512 GB Macs."
                  : "Smooth 60 FPS on this Mac; scales automatically up to 4K on larger Apple Silicon Macs.");
        profile.shader_cache_mb = 1024;
    } else if (memory_gb <= 95) {
        // Covers 32 to 95 GB inclusive, because the branch above already took everything up to 31.
        profile.hardware_tier = tolvane::text::platformWording("Apple Silicon Max · ") + gb + " GB Unified";
        profile.recommended_scale = heavy            ? "1×–2× (1080p–1440p)"
                                    : is_mid(system) ? "2×–3× (1440p)"
                                                     : tolvane::text::platformWording("4× (4K Retina)");
        profile.memory_advisory = "Strong unified memory headroom for PS3/PS4/Switch and high-resolution PS1/PS2/Wii.";
        profile.shader_cache_mb = 4096;
    } else {
        // From 96 GB on, mid systems are no longer told apart and share the text of the light
        // ones.
        profile.hardware_tier = tolvane::text::platformWording("Apple Silicon Ultra · ") + gb + " GB Unified";
        profile.recommended_scale =
            tolvane::text::platformWording(heavy ? "2×–4× (1440p–4K Metal/Vulkan)" : "4×–6× (4K/5K Retina)");
        profile.memory_advisory =
            "High-bandwidth unified memory — full PS1–PS5 texture pre-caching & 4K scaling headroom.";
        profile.shader_cache_mb = 8192;
    }
    return profile;
}

}  // namespace zentaris::planner
