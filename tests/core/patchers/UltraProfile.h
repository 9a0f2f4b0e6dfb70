#pragma once

#include "core/model/GameProfile.h"

namespace tolvane::testing {

// The profile the settings editors' tests apply: every setting they write differs from the files' own values.
inline const model::GameProfile kUltraProfile{8, 8192, 120, "1920x1080", "FSR 2 Quality", "Ultra", {}};

}  // namespace tolvane::testing
