/*
 * Builds core descriptors and writes them as JSON. The two factories share make_desc and differ
 * only in id prefix, version and tier; what they return has no path and is not available until
 * other code fills those fields in. Serialising reads the descriptor as it stands at that moment,
 * so it has to come after discovery to show what was found.
 */
#include "emu/registry/CoreDescriptor.h"

#include <algorithm>

#include "emu/formats/FormatText.h"

namespace zentaris::registry {

std::string_view tier_label(CoreTier tier) {
    switch (tier) {
    case CoreTier::BuiltIn: return "Built-In Native";
    case CoreTier::Libretro: return "Libretro Dynamic (.so)";
    case CoreTier::Standalone: return "Standalone Native Bridge";
    }
    // Only a value outside the enumerators gets here; the switch has no default, so compilers can
    // warn when a new tier lacks a label.
    return "Built-In Native";
}

bool CoreDescriptor::runs(ConsoleSystem system) const {
    return std::find(systems.begin(), systems.end(), system) != systems.end();
}

namespace {

// Escaping comes before the quotes are added, otherwise the enclosing quotes would be escaped too.
void append_quoted(std::string& out, std::string_view text) {
    out += '"';
    out += formats::json_escape(text);
    out += '"';
}

}  // namespace

// Appends piece by piece in a fixed member order, with no spaces or line breaks between members.
std::string CoreDescriptor::to_json() const {
    std::string out = "{\"id\":";
    append_quoted(out, id);
    out += ",\"name\":";
    append_quoted(out, name);
    out += ",\"version\":";
    append_quoted(out, version);
    out += ",\"tier\":";
    append_quoted(out, tier_label(tier));
    out += ",\"systems\":[";
    for (std::size_t i = 0; i < systems.size(); ++i) {
        if (i > 0) out += ',';
        append_quoted(out, formats::slug(systems[i]));
    }
    out += "],\"extensions\":[";
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        // The comma goes before each element but the first, so {"gb", "gbc"} gives "gb","gbc" and
        // an empty list gives [].
        if (i > 0) out += ',';
        append_quoted(out, extensions[i]);
    }
    out += "],\"available_now\":";
    out += available_now ? "true" : "false";
    out += ",\"path\":";
    if (path) {
        // json_escape turns bytes that are not UTF-8 into U+FFFD.
        append_quoted(out, path->native());
    } else {
        // A missing path is the bare JSON null, which readers can tell apart from a quoted string.
        out += "null";
    }
    out += ",\"source_repo\":";
    append_quoted(out, source_repo);
    out += '}';
    return out;
}

namespace {

// The key comes without its prefix: "libretro:" and "mgba" make the id "libretro:mgba". The views
// are copied into strings, so the caller's text need not outlive the call.
CoreDescriptor make_desc(std::string_view prefix, std::string_view key, std::string_view name, std::string_view version,
                         CoreTier tier, std::vector<ConsoleSystem> systems, std::vector<std::string> extensions,
                         std::string_view source) {
    CoreDescriptor desc;
    desc.id = std::string(prefix) + std::string(key);
    desc.name = std::string(name);
    desc.version = std::string(version);
    desc.tier = tier;
    desc.systems = std::move(systems);
    desc.extensions = std::move(extensions);
    desc.source_repo = std::string(source);
    return desc;
}

}  // namespace

CoreDescriptor libretro_desc(std::string_view key, std::string_view name, std::vector<ConsoleSystem> systems,
                             std::vector<std::string> extensions, std::string_view source) {
    return make_desc("libretro:", key, name, "dynamic", CoreTier::Libretro, std::move(systems), std::move(extensions),
                     source);
}

CoreDescriptor standalone_desc(std::string_view key, std::string_view name, std::vector<ConsoleSystem> systems,
                               std::vector<std::string> extensions, std::string_view source) {
    return make_desc("standalone:", key, name, "native", CoreTier::Standalone, std::move(systems),
                     std::move(extensions), source);
}

}  // namespace zentaris::registry
