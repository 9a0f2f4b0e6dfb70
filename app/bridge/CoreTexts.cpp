/*
 * Cuts and checks texts at the border to the core. The reading functions return views of their
 * argument, or of the fallback, which must outlive the result; fromCore returns a string of its
 * own.
 */
#include "app/bridge/CoreTexts.h"

#include "core/text/Utf8.h"

namespace tolvane::app::coretext {

std::optional<std::string_view> readable(std::string_view text) {
    // What a C caller's string is: the bytes up to the first NUL.
    const std::string_view beforeNul = text.substr(0, text.find('\0'));
    if (!text::isValidUtf8(beforeNul)) return std::nullopt;
    return beforeNul;
}

std::string_view readableOr(std::string_view text, std::string_view fallback) {
    return readable(text).value_or(fallback);
}

std::optional<std::string_view> wholeDocument(std::string_view text) {
    if (text.find('\0') != std::string_view::npos || !text::isValidUtf8(text)) return std::nullopt;
    return text;
}

std::string fromCore(std::string_view text) {
    // Repair comes before the NULs go: removed first, a NUL between two broken halves would let
    // them join into a character that was not there.
    std::string kept = text::toValidUtf8(text);
    std::erase(kept, '\0');
    return kept;
}

}  // namespace tolvane::app::coretext
