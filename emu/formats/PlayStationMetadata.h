#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentaris::formats {

// Fields of a PARAM.SFO table; each is empty when its key is absent.
struct ParamSfoInfo {
    std::string title;
    std::string title_id;
    std::string version;
    std::string category;
    std::string system_version;

    friend bool operator==(const ParamSfoInfo&, const ParamSfoInfo&) = default;
};

// The boot executable named by a PS1/PS2 SYSTEM.CNF.
struct SystemCnfBoot {
    // True for a BOOT2 line, which marks a PS2 disc.
    bool boot2 = false;
    // Never empty; '/' separates folders.
    std::string boot_path;

    friend bool operator==(const SystemCnfBoot&, const SystemCnfBoot&) = default;
};

// Fields of a PS5 "sce_sys/param.json"; each is empty when absent.
struct Ps5ParamInfo {
    std::string title_id;
    std::string title_name;
    std::string content_version;
    std::string sdk_version;

    friend bool operator==(const Ps5ParamInfo&, const Ps5ParamInfo&) = default;
};

std::optional<ParamSfoInfo> parse_param_sfo(std::span<const std::uint8_t> bytes);
std::optional<SystemCnfBoot> parse_system_cnf(std::string_view text);
std::optional<Ps5ParamInfo> parse_ps5_param_json(std::string_view text);

// The first string value stored under `key` anywhere in `text`. A text search rather than a parser: a
// backslash takes the next character literally, and a key whose value is not a string is passed over.
std::optional<std::string> extract_json_string(std::string_view text, std::string_view key);

// `folder/name` when it exists, else the first entry of `folder` whose name equals `name` ignoring ASCII
// case. Only the one folder is searched.
std::optional<std::filesystem::path> find_case_insensitive(const std::filesystem::path& folder, std::string_view name);

// The same lookup for several names in one folder: the folder is listed at most once, however many
// names are looked up.
class FolderListing {
public:
    explicit FolderListing(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::optional<std::filesystem::path> find(std::string_view name);

private:
    std::filesystem::path folder_;
    bool listed_ = false;
    bool listable_ = false;
    // Entry names with valid UTF-8 in listing order.
    std::vector<std::string> names_;
};

inline constexpr std::uint64_t kPrefixBytes = 65536;

// The first 64 KiB of a file (fewer when the file is shorter) and the file's length.
std::optional<std::pair<std::vector<std::uint8_t>, std::uint64_t>> read_prefix(const std::filesystem::path& path);

// The first `limit` bytes of a file as text, invalid UTF-8 replaced; nothing when it cannot be read.
std::optional<std::string> read_text_prefix(const std::filesystem::path& path, std::uint64_t limit);

}  // namespace zentaris::formats
