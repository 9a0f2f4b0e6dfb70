#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <span>
#include <string_view>

#include "core/json/JsonValue.h"

// Shared rules of the C interface: how arguments are read and how results are handed out.
namespace tolvane::capi {

// A text argument: absent for a null pointer or for bytes that are not valid UTF-8.
std::optional<std::string_view> readText(const char* text);

// A text argument with the function's default in place of an absent text.
std::string_view textOr(const char* text, std::string_view fallback);

// A byte-buffer argument: absent for a null pointer. Never decoded.
std::optional<std::span<const std::uint8_t>> readBytes(const std::uint8_t* bytes, std::size_t length);

// A heap copy of `text` for the caller, with every NUL byte removed so the C string is the whole result.
// Released only by tolvane_string_free.
char* handOutText(std::string_view text);

// The compact JSON document of `value`, handed out like a text.
char* handOutJson(const json::JsonValue& value);

// Releases a text made by handOutText.
void releaseText(char* text);

// Runs one function body so that nothing unwinds across the C interface: any failure becomes the function's
// failure value. Exhausted memory ends the process instead of being reported as an ordinary failure.
template <typename Result, typename Body>
Result guarded(Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        std::abort();
    } catch (...) {
        return failure;
    }
}

}  // namespace tolvane::capi
