#include "emu/formats/RomMetadata.h"

#include <charconv>
#include <string_view>

#include "emu/formats/FormatText.h"

namespace zentaris::formats {
namespace {

void appendMember(std::string& out, std::string_view key, std::string_view text) {
    out += '"';
    out += key;
    out += "\":\"";
    out += json_escape(text);
    out += "\",";
}

}  // namespace

std::string RomMetadata::to_json() const {
    std::string out;
    out.reserve(256 + title.size() + format.size() + layout.size());
    out += '{';
    appendMember(out, "system_id", slug(system));
    appendMember(out, "system_name", display_name(system));
    appendMember(out, "family", family(system));
    appendMember(out, "recommended_core", recommended_core(system));
    appendMember(out, "title", title);
    appendMember(out, "game_id", game_id);
    appendMember(out, "region", region);
    appendMember(out, "format", format);
    appendMember(out, "layout", layout);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, file_size_bytes).ptr;
    out += "\"file_size_bytes\":";
    out.append(digits, end);
    out += ",\"header_checksum_ok\":";
    out += !header_checksum_ok ? "null" : *header_checksum_ok ? "true" : "false";
    out += ",\"detected_by_magic\":";
    out += detected_by_magic ? "true" : "false";
    out += '}';
    return out;
}

}  // namespace zentaris::formats
