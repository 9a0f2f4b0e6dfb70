#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/json/JsonValue.h"

namespace tolvane::model {

// The settings derived from a benchmark that the optimizer writes into a game's settings: virtual machine
// size, refresh rate, render resolution, upscaler and quality tier, with notes that explain each choice.
struct GameProfile {
    std::int64_t virtualCPUs = 0;
    std::int64_t guestMemoryMiB = 0;
    std::int64_t refreshRateHz = 0;
    std::string resolution;   // "2560x1440" or "1920x1080"
    std::string upscaleMode;  // "FSR 2 Quality", "FSR 2 Balanced" or "FSR 2 Performance"
    std::string qualityTier;  // "High", "Medium" or "Low"
    std::vector<std::string> notes;

    // The seven members in field order; the application's and the core library's forms agree.
    json::JsonValue toJson() const;
    // Every member is required.
    static GameProfile fromJson(const json::JsonValue& value);

    friend bool operator==(const GameProfile&, const GameProfile&) = default;
};

}  // namespace tolvane::model
