/*
 * Turns a loosely typed JSON document into the full set of arguments for a routing decision, then
 * hands them to the router. Members does the tolerant lookups, and fromDocument uses it to build
 * the target, the facts, the host, both engines and the override. The architecture has to be read
 * before the host and the Wine engine, because several of their values follow from it. decide adds
 * no rules of its own.
 */
#include "core/routing/RouteQuery.h"

#include <limits>
#include <string>

#include "core/routing/Router.h"

namespace tolvane::routing {

using json::JsonValue;
using model::CPUArchitecture;
using model::EngineCapabilities;
using model::EngineID;
using model::EngineReadiness;
using model::GraphicsBackendID;

namespace {

// Member lookups that fall back to a default for a missing member or one of another type.
struct Members {
    // Held by reference, so the document has to outlive this object.
    const JsonValue& document;

    const JsonValue* find(std::string_view key) const { return document.get(key); }

    std::optional<std::string_view> text(std::string_view key) const {
        const JsonValue* member = find(key);
        return member ? member->as_str() : std::nullopt;
    }
    bool flag(std::string_view key, bool fallback) const {
        const JsonValue* member = find(key);
        return member ? member->as_bool().value_or(fallback) : fallback;
    }
};

EngineReadiness readiness(bool ready) {
    return ready ? EngineReadiness::ready() : EngineReadiness::missingPayload("not ready");
}

// A missing list means DXVK, but a list that is present is taken as it stands: an empty one, or
// one with unknown names alone, yields no backend. Unknown names and elements that are not text
// are dropped, and duplicates stay.
std::vector<GraphicsBackendID> wineBackends(const JsonValue* member) {
    const JsonValue::Array* elements = member ? member->as_array() : nullptr;
    if (elements == nullptr) return {GraphicsBackendID::dxvk};
    std::vector<GraphicsBackendID> backends;
    for (const JsonValue& element : *elements) {
        const auto name = element.as_str();
        if (!name) continue;
        if (const auto backend = model::graphicsBackendFromText(*name, model::NameSpelling::lenient)) {
            backends.push_back(*backend);
        }
    }
    return backends;
}

// An unrecognised kind is treated like steamApp, with app ID 0 when the number is missing or
// cannot be read as an unsigned 32-bit value.
model::EngineTarget readTarget(const Members& members) {
    const std::string_view kind = members.text("targetKind").value_or("steamApp");
    const std::string path(members.text("path").value_or(""));
    if (kind == "windowsExecutable") return model::EngineTarget::windowsExecutable(path, {});
    if (kind == "batchScript") return model::EngineTarget::batchScript(path, {});
    if (kind == "shellLink") return model::EngineTarget::shellLink(path);
    const JsonValue* appID = members.find("appID");
    return model::EngineTarget::steamApp(appID ? appID->as_u32().value_or(0) : 0);
}

}  // namespace

RouteQuery RouteQuery::fromDocument(const JsonValue& document) {
    // Static, because Members keeps a reference to whichever object is chosen below.
    static const JsonValue kEmpty = JsonValue::object();
    const Members members{document.as_object() ? document : kEmpty};

    RouteQuery query;
    query.target = readTarget(members);
    query.facts = model::TargetFacts{members.flag("needsD3D12", false), members.flag("usesKernelAntiCheat", false)};

    const auto architectureName = members.text("architecture");
    const CPUArchitecture architecture =
        architectureName ? model::architectureFromText(*architectureName, model::NameSpelling::lenient)
                               .value_or(CPUArchitecture::arm64)
                         : CPUArchitecture::arm64;
    // Sets the defaults for Rosetta and unified GPU memory: on anything but x86_64 they count as
    // present unless the document says otherwise.
    const bool appleSilicon = architecture != CPUArchitecture::x86_64;
    const JsonValue* memory = members.find("memoryGB");
    const auto gpuName = members.text("gpuName");
    const std::uint64_t memoryGB = memory ? memory->as_u64().value_or(16) : 16;
    // The values are given by position, so two neighbouring flags could be swapped without a
    // compile error. memoryGB is capped at the largest signed 64-bit number before the cast, which
    // would otherwise turn 2^63 and above negative.
    query.host = model::HostSnapshot{
        architecture,
        std::string(members.text("model").value_or("Mac")),
        std::string(members.text("macOSVersion").value_or("15.0")),
        static_cast<std::int64_t>(std::min<std::uint64_t>(memoryGB, std::numeric_limits<std::int64_t>::max())),
        members.flag("rosettaInstalled", appleSilicon),
        members.flag("hypervisorAvailable", true),
        gpuName ? std::optional<std::string>(*gpuName) : std::nullopt,
        members.flag("gpuHasUnifiedMemory", appleSilicon),
    };

    query.wine = EngineCapabilities{
        EngineID::wine, readiness(members.flag("wineReady", false)), appleSilicon,
        false,          wineBackends(members.find("wineBackends")),  members.flag("wineHasD3DMetal", false)};
    query.vm = EngineCapabilities{
        EngineID::vm, readiness(members.flag("vmReady", false)), false, true, {GraphicsBackendID::venus}, false};
    const auto override = members.text("override");
    // An unknown engine name counts as no override, and the ordinary rules then decide.
    query.override = override ? model::engineIDFromText(*override) : std::nullopt;
    return query;
}

// The namespace is spelled out because the plain name would find this member function instead of
// the router's.
Decision RouteQuery::decide() const { return routing::decide(target, facts, host, wine, vm, override); }

}  // namespace tolvane::routing
