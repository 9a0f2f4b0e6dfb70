#pragma once

#include <string>
#include <string_view>

#include <optional>
#include "core/json/JsonValue.h"
#include "core/model/GameProfile.h"

// After a run that fell short of the frame-rate target, proposes a lower setting and applies it to a profile.
namespace tolvane::profile {

inline constexpr double kShortfallFPS = 45;

enum class Direction { lowerToOne080p, lowerToBalanced };

struct Suggestion {
    Direction direction = Direction::lowerToOne080p;
    std::string reason;  // shown to the user

    // The core library's document: "direction" then "reason".
    json::JsonValue toJson() const;
    friend bool operator==(const Suggestion&, const Suggestion&) = default;
};

// The application suggests only for 0 < fps < 45, so a rate that is not a number gets nothing. The core library
// refuses only fps <= 0 and fps >= 45, so such a rate gets a suggestion whose reason reads "NaN".
enum class ShortfallTest { strictlyInside, notOutside };

std::optional<Suggestion> suggestion(double averageFPS, const model::GameProfile& profile,
                                     ShortfallTest test = ShortfallTest::strictlyInside);

// Performance upscaling at Low quality; lowerToOne080p also drops to 1080p at 60 Hz. The reason joins the notes.
model::GameProfile adjusted(const model::GameProfile& profile, const Suggestion& suggestion);

// The profile assumed when none is stored: 8 virtual CPUs, 8,192 MiB, 60 Hz, 2560x1440, FSR 2 Quality, High.
const model::GameProfile& assumedProfile();
// The assumed sizes and refresh rate with the given picture settings and no notes.
model::GameProfile assumedProfileWith(std::string_view resolution, std::string_view upscaleMode,
                                      std::string_view qualityTier);

}  // namespace tolvane::profile
