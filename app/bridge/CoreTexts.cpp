#include "app/bridge/CoreTexts.h"

#include "core/capi/Boundary.h"
#include "core/text/Utf8.h"

namespace tolvane::app::coretext {

std::optional<std::string> readable(std::string_view text) {
    // The C interface's own reading of an argument, so both doors of the core agree on every text.
    const std::string terminated(text);
    const std::optional<std::string_view> read = capi::readText(terminated.c_str());
    if (!read) return std::nullopt;
    return std::string(*read);
}

std::string readableOr(std::string_view text, std::string_view fallback) {
    return readable(text).value_or(std::string(fallback));
}

std::optional<std::string_view> wholeDocument(std::string_view text) {
    if (text.find('\0') != std::string_view::npos || !text::isValidUtf8(text)) return std::nullopt;
    return text;
}

std::string fromCore(std::string_view text) {
    std::string kept = text::toValidUtf8(text);
    std::erase(kept, '\0');
    return kept;
}

}  // namespace tolvane::app::coretext
