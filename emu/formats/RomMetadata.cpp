/*
 * Serialises the identification result by hand into one compact JSON object with a fixed key
 * order.
 */
#include "emu/formats/RomMetadata.h"

#include "emu/formats/ByteWindow.h"
#include "emu/formats/FormatText.h"

namespace zentaris::formats {

std::string RomMetadata::to_json() const {
    std::string out;
    out.reserve(256 + title.size() + format.size() + layout.size());
    out += '{';
    append_json_text_member(out, "system_id", slug(system));
    append_json_text_member(out, "system_name", display_name(system));
    append_json_text_member(out, "family", family(system));
    append_json_text_member(out, "recommended_core", recommended_core(system));
    append_json_text_member(out, "title", title);
    append_json_text_member(out, "game_id", game_id);
    append_json_text_member(out, "region", region);
    append_json_text_member(out, "format", format);
    append_json_text_member(out, "layout", layout);
    // This key starts without a comma, so it relies on the text member before it having left one.
    out += "\"file_size_bytes\":" + decimal(file_size_bytes);
    out += ",\"header_checksum_ok\":";
    // Three outcomes: an absent value becomes null, which keeps "no test applies" apart from a
    // failed test.
    out += !header_checksum_ok ? "null" : *header_checksum_ok ? "true" : "false";
    out += ",\"detected_by_magic\":";
    out += detected_by_magic ? "true" : "false";
    out += '}';
    return out;
}

}  // namespace zentaris::formats
