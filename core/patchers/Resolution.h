#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tolvane::patchers {

struct PixelSize {
    std::int64_t width = 0;
    std::int64_t height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The size a profile falls back to when its resolution text holds no usable size.
inline constexpr PixelSize kDefaultResolution{2560, 1440};

// How a resolution text such as "2560x1440" is read. Every rule wants two whole numbers of at least 1.
enum class ResolutionRule {
    // The core library's edits: "×" and "X" count as "x", exactly one "x", both sides trimmed of white space
    // and read as signed 32-bit numbers.
    Library,
    // The application's edits: "×" counts as "x", lower-cased, split at "x" with empty pieces dropped, exactly
    // two pieces, each trimmed of spaces and tabs.
    Application,
    // The full-screen clamp: lower-cased, split at "x" only (not "×") with empty pieces dropped; pieces that
    // are no numbers are skipped and exactly two numbers must remain.
    Clamp,
};

std::optional<PixelSize> readResolution(std::string_view text, ResolutionRule rule);

// The size of a resolution text, or 2560 by 1440 when it holds none.
PixelSize dimensions(std::string_view text, ResolutionRule rule);

}  // namespace tolvane::patchers
