#pragma once

#include <optional>
#include <string>
#include <string_view>

// How texts cross between the application and the core library. The core reads a text up to its first NUL
// and only when that part is UTF-8, exactly as its C callers hand texts in; what it hands back is kept
// without NULs and with every broken sequence replaced by U+FFFD.
namespace tolvane::app::coretext {

// The text as the core reads it: the part before the first NUL, absent when that part is not UTF-8. The view
// points into `text`; nothing is copied, so a launch log of many megabytes is read in place.
std::optional<std::string_view> readable(std::string_view text);

// As readable, with `fallback` for a text the core cannot read.
std::string_view readableOr(std::string_view text, std::string_view fallback);

// A whole file's text for an edit whose result replaces that file: absent when it holds a NUL or is not
// UTF-8, since an edit of the readable part would drop the rest of the file.
std::optional<std::string_view> wholeDocument(std::string_view text);

// A text the core produced, as the application keeps it: NULs removed, broken sequences replaced.
std::string fromCore(std::string_view text);

}  // namespace tolvane::app::coretext
