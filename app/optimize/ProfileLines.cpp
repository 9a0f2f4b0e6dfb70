/*
 * Turns a game profile into ordered label and value texts for display; guest memory is divided as
 * a whole number, so 6,144 MiB and 6,656 MiB both read "6 GiB".
 */
#include "app/optimize/ProfileLines.h"

#include "core/text/DecimalNumber.h"

namespace tolvane::app::optimize {

std::vector<std::pair<std::string, std::string>> profileLines(const model::GameProfile& profile) {
    return {
        {"Virtual CPUs", text::formatInteger(profile.virtualCPUs)},
        {"Guest memory", text::formatInteger(profile.guestMemoryMiB / 1024) + " GiB"},
        {"Refresh rate", text::formatInteger(profile.refreshRateHz) + " Hz"},
        {"Resolution", profile.resolution},
        {"Upscaling", profile.upscaleMode},
        {"Quality", profile.qualityTier},
    };
}

}  // namespace tolvane::app::optimize
