/*
 * Compares a run's average frame rate with a fixed threshold and, on a shortfall, words a
 * suggestion that can later be applied to a copy of the profile. The direction chosen in the first
 * step decides which fields the second one changes.
 */
#include "core/profile/AutoTune.h"

#include <cmath>

#include "core/text/FixedNotation.h"

namespace tolvane::profile {

using text::fixedNotation;
using text::NotANumberSpelling;

json::JsonValue Suggestion::toJson() const {
    json::JsonValue object = json::JsonValue::object();
    object.add("direction", direction == Direction::lowerToOne080p ? "lowerToOne080p" : "lowerToBalanced");
    object.add("reason", reason);
    return object;
}

std::optional<Suggestion> suggestion(double averageFPS, const model::GameProfile& profile, ShortfallTest test) {
    // Comparisons with NaN are false, so the second form must stay a negation to let NaN through.
    // Exactly 45 is no shortfall in either form.
    const bool shortfall = test == ShortfallTest::strictlyInside ? averageFPS > 0 && averageFPS < kShortfallFPS
                                                                 : !(averageFPS <= 0 || averageFPS >= kShortfallFPS);
    if (!shortfall) return std::nullopt;
    const std::string rate = fixedNotation(averageFPS, 1, NotANumberSpelling::capitalised);
    // 1920x1080 at High or Medium is not yet low: it still gets lowerToOne080p, which brings the
    // tier down.
    const bool alreadyLow =
        profile.resolution == "1920x1080" && profile.qualityTier != "High" && profile.qualityTier != "Medium";
    if (alreadyLow) {
        return Suggestion{
            Direction::lowerToBalanced,
            "The last run averaged " + rate +
                " FPS at 1080p \u2014 switch the upscaler to Performance to leave room for the frame rate."};
    }
    return Suggestion{Direction::lowerToOne080p,
                      "The last run averaged " + rate + " FPS \u2014 below " + fixedNotation(kShortfallFPS, 0) +
                          " \u2014 so 1080p with FSR Performance is the honest setting for this machine."};
}

model::GameProfile adjusted(const model::GameProfile& profile, const Suggestion& suggestion) {
    model::GameProfile result = profile;
    if (suggestion.direction == Direction::lowerToOne080p) {
        result.refreshRateHz = 60;
        result.resolution = "1920x1080";
    }
    // Applies to both directions; lowerToBalanced keeps the resolution and refresh rate.
    result.upscaleMode = "FSR 2 Performance";
    result.qualityTier = "Low";
    result.notes.push_back(suggestion.reason);
    return result;
}

model::GameProfile assumedProfileWith(std::string_view resolution, std::string_view upscaleMode,
                                      std::string_view qualityTier) {
    return model::GameProfile{8, 8192, 60, std::string(resolution), std::string(upscaleMode), std::string(qualityTier),
                              {}};
}

const model::GameProfile& assumedProfile() {
    // Built once, on the first call, so the returned reference stays valid until program exit.
    static const model::GameProfile profile = assumedProfileWith("2560x1440", "FSR 2 Quality", "High");
    return profile;
}

}  // namespace tolvane::profile
