#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zentaris::formats {

// What stands between the parts of a layout line: "ISO-9660 · 2048-byte · BOOT: SLUS_000.01".
inline const std::string kLayoutSeparator = " \u00B7 ";

// `text` escaped for use between the quotation marks of a JSON string. Quotation mark, backslash, tab, line
// feed and carriage return get their short escapes and every other control character a \u escape, so no
// character of a file name or header is lost; invalid UTF-8 becomes U+FFFD. The solidus and all other
// characters are copied unchanged. Every JSON writer of the emulation library goes through it.
std::string json_escape(std::string_view text);

// Appends `"key":"<escaped text>",` to a document being written.
void append_json_text_member(std::string& out, std::string_view key, std::string_view text);

// The printable ASCII of a fixed header window: everything from the first zero byte on is ignored, bytes
// outside 0x20..0x7E are skipped, and the surrounding spaces are trimmed.
std::string clean_ascii(std::span<const std::uint8_t> bytes);

// A readable title made from a path or file name: the last component without its last extension (the whole
// text when there is no such stem or it is not valid UTF-8), underscores turned into spaces, whitespace
// trimmed. Region tags, dots and brackets stay.
std::string fallback_title_from_filename(std::string_view path_or_name);

}  // namespace zentaris::formats
