/*
 * Extracts titles, ids, versions and boot paths from PARAM.SFO, SYSTEM.CNF and param.json, and
 * finds and reads such files. The parsers work on bytes or text already in memory and never open a
 * file; read_prefix and read_text_prefix supply their input, and FolderListing finds names in any
 * ASCII case. Failures come back as an empty optional, not as an error code. The listing cache
 * inside FolderListing is the only state kept between calls.
 */
#include "emu/formats/PlayStationMetadata.h"

#include <map>

#include "core/text/AsciiCase.h"
#include "core/text/Utf8.h"
#include "emu/formats/ByteWindow.h"
#include "emu/formats/ReadOnlyFile.h"

namespace zentaris::formats {
namespace {

// Unicode white space at either end, as PARAM.SFO values may carry full-width or no-break spaces.
std::string trim_unicode(std::string_view text) {
    // Also reports the length of the sequence at `offset`, valid or not, so the loops can step
    // over it. That length must be at least 1 for the second loop to end.
    const auto is_space_at = [&](std::size_t offset, std::size_t& length) {
        const auto decoded = tolvane::text::decodeUtf8At(text, offset);
        length = decoded.length;
        if (!decoded.valid) return false;
        const char32_t c = decoded.codepoint;
        return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
               (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
    };
    std::size_t begin = 0;
    std::size_t length = 0;
    while (begin < text.size() && is_space_at(begin, length)) begin += length;
    std::size_t end = begin;
    std::size_t content_end = begin;
    // UTF-8 is decoded forwards, so the end is found by remembering where the last non-space
    // character stopped. For " a b  " begin is 1 and content_end is 4, which gives "a b"; text of
    // spaces alone gives an empty string.
    while (end < text.size()) {
        const bool space = is_space_at(end, length);
        end += length;
        if (!space) content_end = end;
    }
    return std::string(text.substr(begin, content_end - begin));
}

std::string lossy_text(std::span<const std::uint8_t> bytes) {
    return tolvane::text::toValidUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Text fields are padded with zeros after their terminator; a field without any zero is taken
// whole.
std::span<const std::uint8_t> up_to_zero(std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 0) return bytes.first(i);
    }
    return bytes;
}

// The order of `keys` is their priority. A key that is present wins even when its value is empty.
std::string first_present(const std::map<std::string, std::string>& values,
                          std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        const auto found = values.find(std::string(key));
        if (found != values.end()) return found->second;
    }
    return {};
}

// The value after "=" of a BOOT or BOOT2 line with its device prefixes and version suffix removed.
std::string boot_value(std::string_view trimmed, std::string_view upper, std::size_t key_length,
                       std::initializer_list<std::string_view> prefixes) {
    // ASCII uppercasing keeps the length, so an offset found in `upper` is also valid in
    // `trimmed`, which still has the original case.
    const std::size_t equals = upper.find('=', key_length);
    if (equals == std::string_view::npos) return {};
    std::string_view value = trim_ascii_space(trimmed.substr(equals + 1));
    for (const std::string_view prefix : prefixes) {
        while (value.starts_with(prefix)) value.remove_prefix(prefix.size());
    }
    // `BOOT2 = cdrom0:\SLUS_200.62;1` has become `SLUS_200.62;1` by now and ends as `SLUS_200.62`.
    // Without a ';' find returns npos and the whole value is kept.
    value = value.substr(0, value.find(';'));
    return std::string(trim_ascii_space(value));
}

}  // namespace

// Nothing is returned only for a bad header; a readable table without the wanted keys gives a
// struct of empty strings.
std::optional<ParamSfoInfo> parse_param_sfo(std::span<const std::uint8_t> bytes) {
    const ByteWindow b(bytes);
    const std::uint64_t n = b.size();
    // The last header field read below ends at byte 20, so this check is what allows the unchecked
    // dereferences. The magic starts with a zero byte, so its length is given explicitly; as a
    // plain C string it would be empty.
    if (n < 20 || !b.starts_with(std::string_view("\0PSF", 4))) return std::nullopt;
    const std::uint64_t key_table = *b.u32le(8);
    const std::uint64_t data_table = *b.u32le(0x0C);
    const std::uint32_t count = *b.u32le(0x10);
    if (data_table > n || key_table >= n || count >= 1025) return std::nullopt;
    std::map<std::string, std::string> values;
    // Entry i covers bytes 20 + 16i up to 36 + 16i, so the bound keeps each read of an entry
    // inside the data. A table cut short keeps the entries before the cut.
    for (std::uint64_t i = 0; i < count && 36 + 16 * i <= n; ++i) {
        const std::uint64_t entry = 0x14 + 16 * i;
        const std::uint64_t key_start = key_table + *b.u16le(entry);
        const std::uint16_t format = *b.u16le(entry + 2);
        const std::uint64_t data_length = *b.u32le(entry + 4);
        // Both terms are 32-bit values added in 64 bits, so the sum cannot wrap round and slip
        // past the range check below.
        const std::uint64_t data_start = data_table + *b.u32le(entry + 12);
        if (key_start >= n || data_start >= n) continue;
        std::string key = lossy_text(up_to_zero(b.from(key_start)));
        const auto data = b.slice(data_start, data_length);
        // These two formats hold text and 0x0404 a little-endian 32-bit number: bytes 78 56 34 12
        // become "0x12345678". Other formats are skipped, and a repeated key keeps its last value.
        if (format == 0x0004 || format == 0x0204) {
            values[std::move(key)] = trim_unicode(lossy_text(up_to_zero(data)));
        } else if (format == 0x0404 && data.size() >= 4) {
            values[std::move(key)] = "0x" + upper_hex(*ByteWindow(data).u32le(0), 8);
        }
    }
    ParamSfoInfo info;
    info.title = first_present(values, {"TITLE"});
    info.title_id = first_present(values, {"TITLE_ID"});
    info.version = first_present(values, {"APP_VER", "VERSION"});
    info.category = first_present(values, {"CATEGORY"});
    info.system_version = first_present(values, {"PS3_SYSTEM_VER", "SYSTEM_VER", "PSP_SYSTEM_VER"});
    return info;
}

// The first BOOT or BOOT2 line with a value wins, and later lines are not looked at.
std::optional<SystemCnfBoot> parse_system_cnf(std::string_view text) {
    std::size_t line_start = 0;
    while (line_start <= text.size()) {
        std::size_t line_end = text.find('\n', line_start);
        if (line_end == std::string_view::npos) line_end = text.size();
        std::string_view line = text.substr(line_start, line_end - line_start);
        // Moved on before the checks, so each `continue` goes to the next line. After the last
        // line this is one past the text size, which ends the loop.
        line_start = line_end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::string_view trimmed = trim_ascii_space(line);
        const std::string upper = tolvane::text::asciiUppercased(trimmed);
        if (upper.size() < 4) continue;
        SystemCnfBoot boot;
        // BOOT2 has to be tested first, because such a line also starts with BOOT.
        if (upper.starts_with("BOOT2")) {
            boot.boot2 = true;
            boot.boot_path = boot_value(trimmed, upper, 5, {"cdrom0:\\", "CDROM0:\\", "cdrom0:/"});
        } else if (upper.starts_with("BOOT")) {
            boot.boot_path = boot_value(trimmed, upper, 4, {"cdrom:\\", "CDROM:\\", "cdrom:/"});
        } else {
            continue;
        }
        // A line with no value is passed over, which keeps the promise that boot_path is never
        // empty.
        if (boot.boot_path.empty()) continue;
        for (char& c : boot.boot_path) {
            if (c == '\\') c = '/';
        }
        return boot;
    }
    return std::nullopt;
}

std::optional<std::string> extract_json_string(std::string_view text, std::string_view key) {
    // The quotes are part of the search, so titleId does not match inside a longer key such as
    // "subtitleId".
    const std::string needle = "\"" + std::string(key) + "\"";
    std::size_t search = 0;
    while (true) {
        const std::size_t found = text.find(needle, search);
        if (found == std::string_view::npos) return std::nullopt;
        // Set before the checks below so that each rejected match makes progress. A match with no
        // colon after it, such as the same word used as a value, is rejected this way.
        search = found + needle.size();
        std::size_t p = search;
        while (p < text.size() && is_ascii_space(text[p])) ++p;
        if (p >= text.size() || text[p] != ':') continue;
        ++p;
        while (p < text.size() && is_ascii_space(text[p])) ++p;
        if (p + 1 >= text.size() || text[p] != '"') continue;
        ++p;
        std::string value;
        bool closed = false;
        while (p < text.size()) {
            const char c = text[p++];
            if (c == '\\') {
                if (p >= text.size()) break;
                // The escaped character is taken here so that an escaped quote does not end the
                // string: a\"b gives a"b.
                value += text[p++];
            } else if (c == '"') {
                closed = true;
                break;
            } else {
                value += c;
            }
        }
        // A string cut off by the end of the text is not returned; the search goes on after this
        // key and then finds nothing or a later match.
        if (closed) return std::string(trim_ascii_space(value));
    }
}

std::optional<Ps5ParamInfo> parse_ps5_param_json(std::string_view text) {
    Ps5ParamInfo info;
    info.title_id = extract_json_string(text, "titleId").value_or("");
    info.title_name = extract_json_string(text, "titleName").value_or("");
    info.content_version = extract_json_string(text, "contentVersion").value_or("");
    info.sdk_version = extract_json_string(text, "sdkVersion").value_or("");
    // Versions alone do not count as a result, so they are dropped when both title fields are
    // empty.
    if (info.title_id.empty() && info.title_name.empty()) return std::nullopt;
    return info;
}

// The exact spelling is tried first, so it wins over other spellings and costs no listing.
std::optional<std::filesystem::path> FolderListing::find(std::string_view name) {
    std::error_code error;
    const std::filesystem::path exact = folder_ / std::filesystem::path(std::string(name));
    if (std::filesystem::exists(exact, error)) return exact;
    if (!listed_) {
        // Set before listing, so a folder that cannot be listed is not tried again. Entries added
        // later are found only by their exact spelling.
        listed_ = true;
        std::filesystem::directory_iterator entries(folder_, error);
        listable_ = !error;
        for (const std::filesystem::directory_iterator end; listable_ && entries != end; entries.increment(error)) {
            if (error) {
                listable_ = false;
                break;
            }
            std::string entry_name = entries->path().filename().native();
            if (tolvane::text::isValidUtf8(entry_name)) names_.push_back(std::move(entry_name));
        }
    }
    if (!listable_) return std::nullopt;
    // Directory order is unspecified, so between two entries that differ only in case either may
    // be the one returned.
    for (const std::string& entry_name : names_) {
        if (tolvane::text::equalsIgnoringAsciiCase(entry_name, name)) return folder_ / entry_name;
    }
    return std::nullopt;
}

// Each call starts a new listing; to look up several names in one folder, keep a FolderListing
// instead.
std::optional<std::filesystem::path> find_case_insensitive(const std::filesystem::path& folder, std::string_view name) {
    return FolderListing(folder).find(name);
}

std::optional<std::pair<std::vector<std::uint8_t>, std::uint64_t>> read_prefix(const std::filesystem::path& path) {
    const auto file = ReadOnlyFile::open(path);
    if (!file) return std::nullopt;
    const auto length = file->size();
    if (!length) return std::nullopt;
    // A file of 200000 bytes gives 65536 bytes here, with 200000 returned beside them as the
    // length.
    auto bytes = file->read_at(0, std::min(*length, kPrefixBytes));
    if (!bytes) return std::nullopt;
    return std::make_pair(std::move(*bytes), *length);
}

std::optional<std::string> read_text_prefix(const std::filesystem::path& path, std::uint64_t limit) {
    const auto file = ReadOnlyFile::open(path);
    if (!file) return std::nullopt;
    const auto bytes = file->read_at(0, limit);
    if (!bytes) return std::nullopt;
    // Cutting at `limit` can split a multi-byte character, so the text is repaired to valid UTF-8
    // before it is parsed.
    return lossy_text(*bytes);
}

}  // namespace zentaris::formats
