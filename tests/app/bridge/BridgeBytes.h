#pragma once

#include <cstdint>
#include <string_view>

#include "app/bridge/TolvaneNativeBridge.h"

namespace tolvane::testing {

// A text's bytes as the door's byte readers take them: NULs and broken UTF-8 included.
inline app::TolvaneNativeBridge::Bytes bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace tolvane::testing
