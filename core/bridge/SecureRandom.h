#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tolvane::bridge {

// Fills the buffer from the operating system's cryptographically secure generator; false when it cannot. There
// is deliberately no weaker fallback.
bool fillSecureRandom(std::uint8_t* buffer, std::size_t length);

// A number drawn uniformly from 0 to bound - 1 (bound > 0) by rejection sampling, so no value is favoured; absent
// when the generator fails.
std::optional<std::uint32_t> secureUniform(std::uint32_t bound);

}  // namespace tolvane::bridge
