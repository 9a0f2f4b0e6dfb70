/*
 * Builds the JSON description of a core by appending its members to one string in a fixed order.
 * Text values are escaped, and numbers go through std::to_chars, which ignores the locale and so
 * never writes a decimal comma.
 */
#include "emu/core/SessionInfo.h"

#include <array>
#include <charconv>
#include <cmath>

#include "emu/formats/ConsoleSystem.h"
#include "emu/formats/FormatText.h"

namespace zentaris {
namespace {

template <typename Number>
void append_integer(std::string& out, Number value) {
    // The largest 64-bit value has 20 digits, so 24 characters suffice.
    std::array<char, 24> digits{};
    auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), end);
}

// Only the text is escaped; the key is written as it stands and must need no escaping.
void append_member(std::string& out, std::string_view key, std::string_view text) {
    out += '"';
    out += key;
    out += "\":\"";
    out += formats::json_escape(text);
    out += '"';
}

}  // namespace

std::string format_fixed4(double value) {
    // A JSON number cannot be NaN or infinite.
    if (!std::isfinite(value)) value = 0.0;
    std::array<char, 64> digits{};
    auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, 4);
    // Fixed notation spells out every digit, so a finite value such as 1e300 overflows the 64
    // characters and becomes "0.0000" too.
    if (ec != std::errc()) return "0.0000";
    return std::string(digits.data(), end);
}

std::string session_info_json(const ConsoleCore& core) {
    const auto& frame = core.framebuffer();
    std::string out = "{";
    append_member(out, "core_id", core.core_id());
    out += ',';
    append_member(out, "system_id", formats::slug(core.system()));
    out += ',';
    append_member(out, "system_name", formats::display_name(core.system()));
    out += ',';
    append_member(out, "title", core.title());
    out += ",\"width\":";
    append_integer(out, frame.width());
    out += ",\"height\":";
    append_integer(out, frame.height());
    out += ",\"fps\":";
    out += format_fixed4(core.target_fps());
    out += ",\"frames\":";
    append_integer(out, core.frame_count());
    out += '}';
    return out;
}

}  // namespace zentaris
