/*
 * Converts points in time between the system clock, Unix seconds, ISO 8601 text and the JSON forms
 * of DateForm. dateToJson() and dateFromJson() choose the form and leave the work to the text and
 * seconds functions. The numeric forms keep the fraction of a second as far as a double can hold
 * it, while the written text drops it. Parsing reports bad text as absent, which dateFromJson()
 * turns into a DecodeError.
 */
#include "core/model/DateForm.h"

#include <charconv>
#include <cmath>

#include "core/model/JsonDecoding.h"

namespace tolvane::model {
namespace {

using namespace std::chrono;

// 2001-01-01T00:00:00Z in Unix seconds.
constexpr double kReferenceDateOffset = 978307200.0;
// About 285 years, a little inside the clock's reach of roughly 9.22e9 seconds, so a number that
// passes the check cannot overflow in fromUnixSeconds().
constexpr double kRepresentableSeconds = 9.0e9;

// Pads with zeros on the left, so 7 at width 2 gives "07"; the width is a minimum and a longer
// number is written whole.
void appendPadded(std::string& out, long long value, int width) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (auto length = end - digits; length < width; ++length) out.push_back('0');
    out.append(digits, end);
}

// Reads exactly `width` digits at `offset`.
std::optional<int> digitsAt(std::string_view text, std::size_t offset, std::size_t width) {
    // Text that ends too early yields no value, so callers may probe fixed offsets without
    // checking the length first.
    if (offset + width > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = offset; i < offset + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool charAt(std::string_view text, std::size_t offset, char expected) {
    return offset < text.size() && text[offset] == expected;
}

}  // namespace

double unixSeconds(Timestamp moment) {
    // Rounding down keeps the fraction from being negative: a quarter second before 1970 splits
    // into -1 and 0.75, which add up to -0.25.
    const auto whole = floor<std::chrono::seconds>(moment.time_since_epoch());
    const auto fraction = duration_cast<nanoseconds>(moment.time_since_epoch() - whole);
    return static_cast<double>(whole.count()) + static_cast<double>(fraction.count()) / 1e9;
}

Timestamp fromUnixSeconds(double seconds) {
    // Whole seconds and the fraction apart: scaling the whole value to nanoseconds would lose the fraction's
    // last digits.
    const double whole = std::floor(seconds);
    // The fraction may round up to a full 1000000000 ns; adding it to the whole seconds carries it
    // over.
    const auto fraction = nanoseconds(std::llround((seconds - whole) * 1e9));
    return Timestamp(
        duration_cast<system_clock::duration>(std::chrono::seconds(static_cast<long long>(whole)) + fraction));
}

std::string iso8601Text(Timestamp moment) {
    // Floor rather than truncation matters before 1970: half a second before the epoch becomes
    // 1969-12-31T23:59:59Z, not 1970-01-01T00:00:00Z.
    const auto seconds = floor<std::chrono::seconds>(moment);
    const auto day = floor<days>(seconds);
    const year_month_day date(day);
    const hh_mm_ss time(seconds - day);
    std::string out;
    appendPadded(out, static_cast<int>(date.year()), 4);
    out.push_back('-');
    appendPadded(out, static_cast<unsigned>(date.month()), 2);
    out.push_back('-');
    appendPadded(out, static_cast<unsigned>(date.day()), 2);
    out.push_back('T');
    appendPadded(out, time.hours().count(), 2);
    out.push_back(':');
    appendPadded(out, time.minutes().count(), 2);
    out.push_back(':');
    appendPadded(out, time.seconds().count(), 2);
    out.push_back('Z');
    return out;
}

std::optional<Timestamp> parseIso8601(std::string_view text) {
    const auto yearValue = digitsAt(text, 0, 4);
    const auto monthValue = digitsAt(text, 5, 2);
    const auto dayValue = digitsAt(text, 8, 2);
    const auto hour = digitsAt(text, 11, 2);
    const auto minute = digitsAt(text, 14, 2);
    const auto second = digitsAt(text, 17, 2);
    if (!yearValue || !monthValue || !dayValue || !hour || !minute || !second || !charAt(text, 4, '-') ||
        !charAt(text, 7, '-') || !charAt(text, 10, 'T') || !charAt(text, 13, ':') || !charAt(text, 16, ':')) {
        return std::nullopt;
    }
    const year_month_day date{year(*yearValue), month(static_cast<unsigned>(*monthValue)),
                              day(static_cast<unsigned>(*dayValue))};
    // date.ok() refuses days such as 30 February. Second 60 is let through for leap seconds and
    // rolls over in the sum below, so 23:59:60 becomes 00:00:00 of the next day.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;

    std::size_t offset = 19;
    nanoseconds fraction{0};
    if (charAt(text, offset, '.')) {
        ++offset;
        // The first digit is worth 100 ms and each further one a tenth of that: ".25" gives
        // 200000000 + 50000000 ns. After nine digits the scale is 0, so more digits are accepted
        // but add nothing.
        long long scale = 100000000;
        const std::size_t first = offset;
        for (; offset < text.size() && text[offset] >= '0' && text[offset] <= '9'; ++offset) {
            fraction += nanoseconds((text[offset] - '0') * scale);
            scale /= 10;
        }
        // A point must be followed by at least one digit.
        if (offset == first) return std::nullopt;
    }
    minutes zoneOffset{0};
    if (charAt(text, offset, 'Z')) {
        ++offset;
    } else if (charAt(text, offset, '+') || charAt(text, offset, '-')) {
        const int sign = text[offset] == '-' ? -1 : 1;
        const auto zoneHours = digitsAt(text, offset + 1, 2);
        const auto zoneMinutes = digitsAt(text, offset + 4, 2);
        if (!zoneHours || !zoneMinutes || !charAt(text, offset + 3, ':')) return std::nullopt;
        // The sign covers hours and minutes together: "-03:30" is -210 minutes.
        zoneOffset = minutes(sign * (*zoneHours * 60 + *zoneMinutes));
        offset += 6;
    } else {
        return std::nullopt;
    }
    // Anything after the zone makes the whole text invalid.
    if (offset != text.size()) return std::nullopt;
    const auto local = sys_days(date) + hours(*hour) + minutes(*minute) + std::chrono::seconds(*second) + fraction;
    // The offset is how far local time runs ahead of UTC, hence the subtraction: 05:28 at +02:00
    // is 03:28 UTC.
    return time_point_cast<system_clock::duration>(local - zoneOffset);
}

json::JsonValue dateToJson(Timestamp moment, DateForm form) {
    switch (form) {
    case DateForm::iso8601: return json::JsonValue(iso8601Text(moment));
    case DateForm::secondsSinceReferenceDate: return json::JsonValue(unixSeconds(moment) - kReferenceDateOffset);
    case DateForm::secondsSince1970: return json::JsonValue(unixSeconds(moment));
    }
    return {};
}

Timestamp dateFromJson(const json::JsonValue& value, DateForm form) {
    if (form == DateForm::iso8601) {
        if (const auto moment = parseIso8601(requireString(value))) return *moment;
        throw DecodeError(DecodeError::Kind::dataCorrupted, "Expected date string to be ISO8601-formatted.");
    }
    const double number = requireDouble(value);
    const double seconds = form == DateForm::secondsSinceReferenceDate ? number + kReferenceDateOffset : number;
    // The clock counts nanoseconds in 64 bits: about 292 years either side of 1970.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kRepresentableSeconds) {
        throw DecodeError(DecodeError::Kind::dataCorrupted, "Date is out of the representable range.");
    }
    return fromUnixSeconds(seconds);
}

}  // namespace tolvane::model
