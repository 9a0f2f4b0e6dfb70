#pragma once

#include <span>
#include <string>

namespace tolvane::text {

// UTF-16 code units as UTF-8; a surrogate without its partner becomes U+FFFD.
std::string utf16ToUtf8(std::span<const char16_t> units);

}  // namespace tolvane::text
