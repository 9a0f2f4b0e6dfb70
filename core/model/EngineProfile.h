/*
 * Defines the stored configuration of an engine and the named profile around it. The active
 * variant alternative decides which engine a profile belongs to, so no separate engine field
 * exists that could disagree with the settings. The fromJson functions fill these structs by
 * position, which makes the field order part of the contract with the source file.
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "core/json/JsonValue.h"
#include "core/model/EngineIdentity.h"
#include "core/model/GraphicsSettings.h"
#include "core/model/Uuid.h"

namespace tolvane::model {

// Both members are required when reading, and the path is taken as it stands, without a check that
// it exists.
struct WineProfileConfig {
    std::string bottlePath;  // the Wine prefix to run in
    GraphicsSettings graphics;

    json::JsonValue toJson() const;
    static WineProfileConfig fromJson(const json::JsonValue& value);
    friend bool operator==(const WineProfileConfig&, const WineProfileConfig&) = default;
};

// Sizes are in MiB, as the member names in the JSON also say. Reading demands whole numbers that
// fit in 64 bits but sets no narrower range, so limits on them belong to the code that uses them.
struct VMProfileConfig {
    std::string diskImagePath;
    std::int64_t cpuCount = 0;
    std::int64_t memoryMiB = 0;
    std::int64_t gpuBudgetMiB = 0;
    GraphicsSettings graphics;

    json::JsonValue toJson() const;
    static VMProfileConfig fromJson(const json::JsonValue& value);
    friend bool operator==(const VMProfileConfig&, const VMProfileConfig&) = default;
};

// The configuration of one engine; the case names are the engines' text forms.
using EngineProfileConfig = std::variant<WineProfileConfig, VMProfileConfig>;

// Writes a tagged case such as {"wine": {"_0": {"bottlePath": ...}}}, which
// engineProfileConfigFromJson reads back.
json::JsonValue engineProfileConfigToJson(const EngineProfileConfig& config);
EngineProfileConfig engineProfileConfigFromJson(const json::JsonValue& value);
EngineID engineOf(const EngineProfileConfig& config);

// A named engine configuration, identified by `id`.
struct EngineProfile {
    Uuid id;
    std::string name;
    // Defaults to an empty WineProfileConfig, because that is the first alternative.
    EngineProfileConfig config;

    json::JsonValue toJson() const;
    static EngineProfile fromJson(const json::JsonValue& value);
    friend bool operator==(const EngineProfile&, const EngineProfile&) = default;
};

}  // namespace tolvane::model
