/*
 * Turns header bytes, paths and metadata values into display text and JSON fragments. Titles run
 * from last_component through file_stem, which pass on views into the caller's text, to a copy
 * that is edited and trimmed. JSON values run through json_escape, and append_json_text_member
 * puts key and punctuation around the result.
 */
#include "emu/formats/FormatText.h"

#include <algorithm>

#include "core/json/JsonWriter.h"
#include "core/text/Utf8.h"
#include "emu/formats/ByteWindow.h"

namespace zentaris::formats {
namespace {

// The last component of a path the way a path library sees it: trailing separators and "." components are
// ignored, and there is none for a root, an empty text or a trailing "..".
std::string_view last_component(std::string_view path) {
    // Each pass drops one trailing "." component: "a/b/./" loses its slash, gives ".", is cut to
    // "a/b" and then yields "b".
    while (true) {
        while (!path.empty() && path.back() == '/') path.remove_suffix(1);
        const std::size_t slash = path.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (name == ".") {
            if (slash == std::string_view::npos) return {};
            path = path.substr(0, slash);
            continue;
        }
        if (name.empty() || name == "..") return {};
        return name;
    }
}

std::string_view file_stem(std::string_view path) {
    const std::string_view name = last_component(path);
    if (name.empty()) return name;
    const std::size_t dot = name.rfind('.');
    // A leading dot starts no extension: ".cue" stays whole, while "a.b.cue" gives "a.b".
    if (dot == std::string_view::npos || dot == 0) return name;
    return name.substr(0, dot);
}

}  // namespace

void append_json_text_member(std::string& out, std::string_view key, std::string_view text) {
    // The key is written unescaped, so it must need no escaping; the closing comma obliges the
    // caller to write another member next.
    out += '"';
    out += key;
    out += "\":\"";
    out += json_escape(text);
    out += "\",";
}

std::string json_escape(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    // The writer puts quotation marks around the text; they are cut off again below.
    tolvane::json::write_escaped_string(text, quoted);
    return quoted.substr(1, quoted.size() - 2);
}

std::string clean_ascii(std::span<const std::uint8_t> bytes) {
    std::string kept;
    kept.reserve(bytes.size());
    for (const std::uint8_t byte : bytes) {
        if (byte == 0) break;
        if (byte >= 0x20 && byte <= 0x7E) kept.push_back(static_cast<char>(byte));
    }
    return std::string(trim_ascii_space(kept));
}

std::string fallback_title_from_filename(std::string_view path_or_name) {
    std::string_view stem = file_stem(path_or_name);
    if (stem.empty() || !tolvane::text::isValidUtf8(stem)) stem = path_or_name;
    std::string title(stem);
    std::replace(title.begin(), title.end(), '_', ' ');
    return std::string(trim_ascii_space(title));
}

}  // namespace zentaris::formats
