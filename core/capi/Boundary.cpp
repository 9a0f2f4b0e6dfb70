/*
 * Turns C pointers into checked views and results into heap texts. The views borrow the caller's
 * memory and must not outlive it.
 */
#include "core/capi/Boundary.h"

#include <algorithm>
#include <cstring>

#include "core/text/Utf8.h"

namespace tolvane::capi {

std::optional<std::string_view> readText(const char* text) {
    if (text == nullptr) return std::nullopt;
    const std::string_view view(text);
    if (!text::isValidUtf8(view)) return std::nullopt;
    return view;
}

std::string_view textOr(const char* text, std::string_view fallback) { return readText(text).value_or(fallback); }

std::optional<std::span<const std::uint8_t>> readBytes(const std::uint8_t* bytes, std::size_t length) {
    if (bytes == nullptr) return std::nullopt;
    return std::span<const std::uint8_t>(bytes, length);
}

char* handOutText(std::string_view text) {
    // Sized before NULs are dropped, so removal only leaves spare room: a, NUL, b reserves 4 bytes
    // and fills 3, the end mark included.
    char* out = new char[text.size() + 1];
    char* end = std::copy_if(text.begin(), text.end(), out, [](char c) { return c != '\0'; });
    *end = '\0';
    return out;
}

char* handOutJson(const json::JsonValue& value) { return handOutText(value.to_json_string()); }

// Pairs with the new[] in handOutText; deleting null does nothing.
void releaseText(char* text) { delete[] text; }

}  // namespace tolvane::capi
