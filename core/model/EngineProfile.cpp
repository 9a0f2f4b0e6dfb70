/*
 * Reads and writes engine profiles as nested JSON: the profile object holds an id, a name and a
 * config, and the config is a tagged case that wraps the settings of one engine. Each level
 * delegates to the level below it, and a decoding error thrown anywhere passes up unchanged, so a
 * caller gets either a complete profile or an exception.
 */
#include "core/model/EngineProfile.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

using json::JsonValue;

JsonValue WineProfileConfig::toJson() const {
    JsonValue object = JsonValue::object();
    object.add("bottlePath", bottlePath);
    object.add("graphics", graphics.toJson());
    return object;
}

WineProfileConfig WineProfileConfig::fromJson(const JsonValue& value) {
    // The values fill the struct by position, so their order must follow the field declarations.
    // Braces also evaluate from left to right, so a missing bottlePath is reported before a bad
    // graphics member.
    return WineProfileConfig{requireStringMember(value, "bottlePath"),
                             GraphicsSettings::fromJson(requireMember(value, "graphics"))};
}

JsonValue VMProfileConfig::toJson() const {
    JsonValue object = JsonValue::object();
    object.add("diskImagePath", diskImagePath);
    object.add("cpuCount", cpuCount);
    object.add("memoryMiB", memoryMiB);
    object.add("gpuBudgetMiB", gpuBudgetMiB);
    object.add("graphics", graphics.toJson());
    return object;
}

VMProfileConfig VMProfileConfig::fromJson(const JsonValue& value) {
    // The three integers sit next to each other and share one type. Swapping two of them, here or
    // in the struct, would still compile and silently exchange their values.
    return VMProfileConfig{requireStringMember(value, "diskImagePath"), requireInt64(requireMember(value, "cpuCount")),
                           requireInt64(requireMember(value, "memoryMiB")),
                           requireInt64(requireMember(value, "gpuBudgetMiB")),
                           GraphicsSettings::fromJson(requireMember(value, "graphics"))};
}

JsonValue engineProfileConfigToJson(const EngineProfileConfig& config) {
    if (const auto* wine = std::get_if<WineProfileConfig>(&config))
        return taggedCase("wine", unlabelled(wine->toJson()));
    // Only the VM alternative is left at this point. With a further alternative in the variant,
    // std::get would throw std::bad_variant_access for it.
    return taggedCase("vm", unlabelled(std::get<VMProfileConfig>(config).toJson()));
}

EngineProfileConfig engineProfileConfigFromJson(const JsonValue& value) {
    // Index 0 is "wine" and index 1 is "vm", following the order of this list. For example, {"vm":
    // {"_0": {...}}} skips the branch below and decodes a VMProfileConfig.
    const TaggedCase tagged = requireTaggedCase(value, {"wine", "vm"});
    if (tagged.index == 0) return WineProfileConfig::fromJson(requireUnlabelled(tagged.payload));
    return VMProfileConfig::fromJson(requireUnlabelled(tagged.payload));
}

EngineID engineOf(const EngineProfileConfig& config) {
    // Treats whatever is not a Wine configuration as the VM engine, so a third alternative needs
    // its own test here.
    return std::holds_alternative<WineProfileConfig>(config) ? EngineID::wine : EngineID::vm;
}

JsonValue EngineProfile::toJson() const {
    JsonValue object = JsonValue::object();
    object.add("id", id.toJson());
    object.add("name", name);
    object.add("config", engineProfileConfigToJson(config));
    return object;
}

EngineProfile EngineProfile::fromJson(const JsonValue& value) {
    return EngineProfile{Uuid::fromJson(requireMember(value, "id")), requireStringMember(value, "name"),
                         engineProfileConfigFromJson(requireMember(value, "config"))};
}

}  // namespace tolvane::model
