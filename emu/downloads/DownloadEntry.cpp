/*
 * Writes a download entry as one JSON object by appending to a single string. The helpers leave a
 * comma after the member they write, so to_json can call them in any order and needs to fix up
 * only the very end.
 */
#include "emu/downloads/DownloadEntry.h"

#include "emu/formats/FormatText.h"
#include "emu/libretro/DecimalText.h"

namespace zentaris::downloads {

namespace {

// The key is not escaped, so pass plain literals without quotes or backslashes.
void append_key(std::string& out, std::string_view key) {
    out += '"';
    out += key;
    out += "\":";
}

void append_text(std::string& out, std::string_view key, std::string_view text) {
    formats::append_json_text_member(out, key, text);
}

// Absent text becomes null, while text that is present but empty stays a string, so a reader can
// tell them apart.
void append_optional(std::string& out, std::string_view key, const std::optional<std::string>& text) {
    if (text) {
        append_text(out, key, *text);
        return;
    }
    append_key(out, key);
    out += "null,";
}

// An empty list gives "[]", not null. Each element is escaped before it is quoted.
void append_texts(std::string& out, std::string_view key, const std::vector<std::string>& texts) {
    append_key(out, key);
    out += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ',';
        out += '"';
        out += formats::json_escape(texts[i]);
        out += '"';
    }
    out += "],";
}

}  // namespace

std::string DownloadEntry::to_json() const {
    std::string out = "{";
    append_text(out, "id", id);
    append_text(out, "name", name);
    append_text(out, "family", family);
    append_texts(out, "system_ids", system_ids);
    append_texts(out, "system_names", system_names);
    append_text(out, "tier", tier);
    append_text(out, "download_kind", download_kind);
    append_key(out, "installed");
    out += installed ? "true," : "false,";
    append_optional(out, "installed_path", installed_path);
    append_key(out, "installed_size_bytes");
    out += libretro::decimal(installed_size_bytes);
    out += ',';
    append_text(out, "install_target_dir", install_target_dir);
    append_text(out, "dest_filename", dest_filename);
    append_optional(out, "download_url_arm64", download_url_arm64);
    append_optional(out, "download_url_x86_64", download_url_x86_64);
    append_text(out, "release_page_url", release_page_url);
    append_optional(out, "github_repo", github_repo);
    append_optional(out, "asset_regex", asset_regex);
    append_text(out, "notes", notes);
    append_optional(out, "sha256_source", sha256_source);
    // Overwrites the last member's trailing comma, so "null," ends as "null}". Whatever member
    // comes last must leave that comma, or this would destroy part of its value.
    out.back() = '}';
    return out;
}

}  // namespace zentaris::downloads
