/*
 * Works out how a game would start and writes the answer as JSON. resolve_bootloader resolves the
 * path, computes the hardware advice, and then ends in one of three ways: blocked by encryption,
 * matched to an available core, or pointing to a core to install. can_boot_now becomes true only
 * in the second case. BootloaderPlan::to_json then turns the finished plan into one flat object.
 */
#include "emu/planner/BootPlanner.h"

#include "core/text/Utf8.h"
#include "emu/formats/FormatText.h"
#include "emu/formats/PackageResolver.h"
#include "emu/libretro/DecimalText.h"

namespace zentaris::planner {

namespace {

using registry::CoreDescriptor;
using registry::CoreTier;
using S = formats::ConsoleSystem;

// Among cores of the same tier the registry's order decides. The result points at the entry
// itself, not at a copy, so use it before the registry changes.
const CoreDescriptor* first_available(const registry::CoreRegistry& registry, CoreTier tier, S system) {
    for (const auto& core : registry.cores()) {
        if (core.tier == tier && core.available_now && core.runs(system)) return &core;
    }
    return nullptr;
}

LaunchRoute route_of(CoreTier tier) {
    switch (tier) {
    case CoreTier::BuiltIn: return LaunchRoute::BuiltIn;
    case CoreTier::Libretro: return LaunchRoute::Libretro;
    case CoreTier::Standalone: return LaunchRoute::Standalone;
    }
    // Reached only by a value outside the tiers listed above.
    return LaunchRoute::BuiltIn;
}

// Writes a value without quotes, for numbers, true, false and null. Neither key nor value is
// escaped, so pass only text that needs no escaping. The comma is left at the end for the next
// member.
void append_raw(std::string& out, std::string_view key, std::string_view value) {
    out += '"';
    out += key;
    out += "\":";
    out += value;
    out += ',';
}

}  // namespace

Outcome<BootloaderPlan> resolve_bootloader(const registry::CoreRegistry& registry, const std::filesystem::path& path,
                                           std::uint32_t memory_gb, bool apple_silicon) {
    auto resolved = formats::resolve_path(path);
    if (!resolved.ok()) return Outcome<BootloaderPlan>::failure("Could not inspect path: " + resolved.error.message);
    BootloaderPlan plan;
    plan.package = std::move(*resolved.value);
    const S system = plan.package.metadata.system;
    // Computed before the encryption test, so a blocked plan carries the hardware advice too.
    plan.hardware = compute_hardware_scaling(system, memory_gb, apple_silicon);

    // can_boot_now keeps its default of false here, and the engine's name is the system's display
    // name, since no core is looked up.
    if (plan.package.encryption_state == formats::EncryptionState::RetailEncryptedDrm) {
        plan.launch_route = LaunchRoute::BlockedEncrypted;
        plan.engine_id = std::string(formats::recommended_core(system));
        plan.engine_name = std::string(formats::display_name(system));
        return Outcome<BootloaderPlan>::success(std::move(plan));
    }

    // Opening an Atari 2600 game prefers an available libretro core with a file; the plan names the same one.
    std::vector<CoreTier> order = {CoreTier::BuiltIn, CoreTier::Libretro, CoreTier::Standalone};
    // Only the first available libretro core is asked for a file, as open_rom_bytes in
    // GameOpening.cpp does. Change the two together, or the plan names a different core than the
    // one that opens.
    if (system == S::Atari2600) {
        const auto* libretro = first_available(registry, CoreTier::Libretro, system);
        if (libretro != nullptr && libretro->path)
            order = {CoreTier::Libretro, CoreTier::BuiltIn, CoreTier::Standalone};
    }
    // The tier outweighs the registry's order: with the default order, a built-in core listed last
    // still wins over a libretro core listed first.
    for (const CoreTier tier : order) {
        const CoreDescriptor* core = first_available(registry, tier, system);
        if (core == nullptr) continue;
        plan.launch_route = route_of(tier);
        plan.engine_id = core->id;
        plan.engine_name = core->name;
        // A built-in core has no engine_path even if its entry holds a path. A file name may
        // contain any bytes, so the path is made valid UTF-8 before it can reach the JSON.
        if (tier != CoreTier::BuiltIn && core->path)
            plan.engine_path = tolvane::text::toValidUtf8(core->path->native());
        plan.can_boot_now = true;
        return Outcome<BootloaderPlan>::success(std::move(plan));
    }

    // No tier had an available core for the system. The recommended id and the system's name are
    // the starting values, which stay when the registry has no matching entry.
    plan.launch_route = LaunchRoute::EngineInstallRequired;
    const std::string_view recommended = formats::recommended_core(system);
    plan.engine_id = std::string(recommended);
    plan.engine_name = std::string(formats::display_name(system));
    for (const auto& core : registry.cores()) {
        // The first entry that either is the recommended core or runs the system is named,
        // whichever comes first in the registry. Availability is not tested, as the entry only
        // says what to install.
        if (core.id == recommended || core.runs(system)) {
            plan.engine_id = core.id;
            plan.engine_name = core.name;
            break;
        }
    }
    return Outcome<BootloaderPlan>::success(std::move(plan));
}

std::string BootloaderPlan::to_json() const {
    const auto& meta = package.metadata;
    std::string out = "{";
    formats::append_json_text_member(out, "system_id", formats::slug(meta.system));
    formats::append_json_text_member(out, "system_name", formats::display_name(meta.system));
    formats::append_json_text_member(out, "family", formats::family(meta.system));
    formats::append_json_text_member(out, "title", meta.title);
    formats::append_json_text_member(out, "game_id", meta.game_id);
    formats::append_json_text_member(out, "region", meta.region);
    formats::append_json_text_member(out, "format", meta.format);
    formats::append_json_text_member(out, "layout", meta.layout);
    append_raw(out, "file_size_bytes", libretro::decimal(meta.file_size_bytes));
    append_raw(out, "is_directory", package.is_directory ? "true" : "false");
    formats::append_json_text_member(out, "boot_entry_path", package.boot_entry_path);
    // An absent path is written as null, so the key is present in every plan; engine_path below
    // works the same way.
    if (package.metadata_path) {
        formats::append_json_text_member(out, "metadata_path", *package.metadata_path);
    } else {
        append_raw(out, "metadata_path", "null");
    }
    formats::append_json_text_member(out, "encryption_state", formats::token(package.encryption_state));
    formats::append_json_text_member(out, "encryption_label", formats::label(package.encryption_state));
    formats::append_json_text_member(out, "boot_notes", package.boot_notes);
    // The route is given twice, as a number here and as a token in the next member.
    append_raw(out, "launch_route_code", libretro::decimal(route_code(launch_route)));
    formats::append_json_text_member(out, "launch_route", route_token(launch_route));
    append_raw(out, "can_boot_now", can_boot_now ? "true" : "false");
    formats::append_json_text_member(out, "engine_id", engine_id);
    formats::append_json_text_member(out, "engine_name", engine_name);
    if (engine_path) {
        formats::append_json_text_member(out, "engine_path", *engine_path);
    } else {
        append_raw(out, "engine_path", "null");
    }
    formats::append_json_text_member(out, "hardware_tier", hardware.hardware_tier);
    formats::append_json_text_member(out, "recommended_scale", hardware.recommended_scale);
    append_raw(out, "shader_cache_mb", libretro::decimal(hardware.shader_cache_mb));
    formats::append_json_text_member(out, "memory_advisory", hardware.memory_advisory);
    // Replaces the comma after the last member, so whatever is appended last must leave one
    // behind.
    out.back() = '}';
    return out;
}

}  // namespace zentaris::planner
