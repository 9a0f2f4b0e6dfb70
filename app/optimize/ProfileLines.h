#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/model/GameProfile.h"

namespace tolvane::app::optimize {

// The six (label, value) lines that describe a profile: virtual CPUs, guest memory in whole GiB (the remainder
// dropped), refresh rate, resolution, upscaler and quality.
std::vector<std::pair<std::string, std::string>> profileLines(const model::GameProfile& profile);

}  // namespace tolvane::app::optimize
