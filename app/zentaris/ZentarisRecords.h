#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/JsonValue.h"
#include "emu/capi/zentaris.h"

// Value records for the JSON answers of the emulation library. Each document is decoded strictly: a
// required member must be present with its exact type, an optional member may be missing or null, an
// unsigned or integer member must hold an integral number that fits, a flag must be true or false, and one
// bad element of a list fails the whole document. Members the record does not list are ignored. Nothing is
// logged: a text that does not decode simply gives no record, and the caller keeps its own fallback.
namespace tolvane::app::emulation {

using OptionalText = std::optional<std::string>;

struct ZentSystemEntry {
    std::string id;
    std::string name;
    std::string family;
    std::string recommended_core;

    const std::string& identity() const { return id; }
    friend bool operator==(const ZentSystemEntry&, const ZentSystemEntry&) = default;
};

struct ZentCoreEntry {
    std::string id{};
    std::string name{};
    std::string version{};
    std::string tier{};
    std::vector<std::string> systems{};
    std::vector<std::string> extensions{};
    bool available_now = false;
    OptionalText path{};
    std::string source_repo{};

    const std::string& identity() const { return id; }
    friend bool operator==(const ZentCoreEntry&, const ZentCoreEntry&) = default;
};

struct ZentCatalogPayload {
    std::string engine;
    std::string version;
    std::int64_t total_systems = 0;
    std::int64_t total_registered_cores = 0;
    std::vector<ZentSystemEntry> systems;
    std::vector<ZentCoreEntry> cores;

    friend bool operator==(const ZentCatalogPayload&, const ZentCatalogPayload&) = default;
};

// The identification of one file; the library's failure answer sets only `error`.
struct ZentRomInspection {
    OptionalText system_id;
    OptionalText system_name;
    OptionalText family;
    OptionalText recommended_core;
    OptionalText title;
    OptionalText game_id;
    OptionalText region;
    OptionalText format;
    OptionalText layout;
    std::optional<std::uint64_t> file_size_bytes;
    std::optional<bool> header_checksum_ok;
    std::optional<bool> detected_by_magic;
    OptionalText error;
};

// How a boot plan starts its game, numbered as the library numbers its routes.
enum class ZentLaunchRoute {
    BuiltIn = ZENTARIS_LAUNCH_ROUTE_BUILT_IN,
    Libretro = ZENTARIS_LAUNCH_ROUTE_LIBRETRO,
    Standalone = ZENTARIS_LAUNCH_ROUTE_STANDALONE,
    EngineInstallRequired = ZENTARIS_LAUNCH_ROUTE_ENGINE_INSTALL_REQUIRED,
    BlockedEncrypted = ZENTARIS_LAUNCH_ROUTE_BLOCKED_ENCRYPTED,
};

// The boot plan of one file or game folder; the library's failure answer sets only `error`. `route` is what
// the host acts on; `launch_route` is the same route as the library's token, shown to the user as it stands.
// A route number this host does not know leaves `route` empty.
struct ZentBootloaderPlan {
    OptionalText system_id;
    OptionalText system_name;
    OptionalText family;
    OptionalText title;
    OptionalText game_id;
    OptionalText region;
    OptionalText format;
    OptionalText layout;
    std::optional<std::uint64_t> file_size_bytes;
    std::optional<bool> is_directory;
    OptionalText boot_entry_path;
    OptionalText metadata_path;
    OptionalText encryption_state;
    OptionalText encryption_label;
    OptionalText boot_notes;
    std::optional<ZentLaunchRoute> route;
    OptionalText launch_route;
    std::optional<bool> can_boot_now;
    OptionalText engine_id;
    OptionalText engine_name;
    OptionalText engine_path;
    OptionalText hardware_tier;
    OptionalText recommended_scale;
    std::optional<std::uint32_t> shader_cache_mb;
    OptionalText memory_advisory;
    OptionalText error;
};

// What the library says before a game boots: its identification, its boot plan and the file a session of it
// opens. Each part decodes on its own, so a part that does not decode leaves only that part empty.
struct ZentInspectAndPlan {
    std::optional<ZentRomInspection> inspection;
    std::optional<ZentBootloaderPlan> plan;
    OptionalText entry;
};

struct ZentSessionInfo {
    std::string core_id;
    std::string system_id;
    std::string system_name;
    std::string title;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double fps = 0.0;
    std::uint64_t frames = 0;

    friend bool operator==(const ZentSessionInfo&, const ZentSessionInfo&) = default;
};

struct ZentDownloadEntry {
    std::string id;
    std::string name;
    std::string family;
    std::vector<std::string> system_ids;
    std::vector<std::string> system_names;
    std::string tier;
    std::string download_kind;
    bool installed = false;
    OptionalText installed_path;
    std::uint64_t installed_size_bytes = 0;
    std::string install_target_dir;
    std::string dest_filename;
    OptionalText download_url_arm64;
    OptionalText download_url_x86_64;
    std::string release_page_url;
    OptionalText github_repo;
    OptionalText asset_regex;
    std::string notes;
    // Where the source publishes the SHA-256 of its download ("release_asset_digest"); absent when it
    // publishes none.
    OptionalText sha256_source;

    const std::string& identity() const { return id; }
    friend bool operator==(const ZentDownloadEntry&, const ZentDownloadEntry&) = default;
};

struct ZentDownloadCatalogPayload {
    std::int64_t total_systems = 0;
    std::int64_t ready_systems = 0;
    std::int64_t total_entries = 0;
    std::int64_t installed_entries = 0;
    std::vector<ZentDownloadEntry> entries;

    friend bool operator==(const ZentDownloadCatalogPayload&, const ZentDownloadCatalogPayload&) = default;
};

struct ZentScannedConsoleItem {
    std::string path;
    std::string boot_entry_path;
    OptionalText metadata_path;
    std::string system_id;
    std::string system_name;
    std::string family;
    std::string recommended_core;
    std::string title;
    std::string game_id;
    std::string region;
    std::string format;
    std::string layout;
    std::uint64_t file_size_bytes = 0;
    bool is_directory = false;
    bool detected_by_magic = false;
    std::string encryption_state;
    std::string encryption_label;
    std::string boot_notes;

    // Two scans of one game folder may name different folders but always the same file that boots.
    const std::string& identity() const { return boot_entry_path; }
    friend bool operator==(const ZentScannedConsoleItem&, const ZentScannedConsoleItem&) = default;
};

struct ZentScanResultPayload {
    std::string root;
    std::int64_t count = 0;
    std::vector<ZentScannedConsoleItem> items;
};

// The message of a failed host operation (an open refused by the library, a download or install that
// failed); whoever reports it words the text around `message`.
struct ZentCoreError {
    std::string message;
};

// Decoders of the library's documents, from the UTF-8 text it returned.
std::optional<ZentCatalogPayload> decodeCatalogPayload(std::string_view text);
std::optional<ZentDownloadCatalogPayload> decodeDownloadCatalogPayload(std::string_view text);
std::optional<ZentRomInspection> decodeRomInspection(std::string_view text);
std::optional<ZentBootloaderPlan> decodeBootloaderPlan(std::string_view text);
std::optional<ZentInspectAndPlan> decodeInspectAndPlan(std::string_view text);
std::optional<ZentSessionInfo> decodeSessionInfo(std::string_view text);
std::optional<ZentScanResultPayload> decodeScanResultPayload(std::string_view text);

// The same decoders over a document already parsed, for callers that hold the value (the tests' tables, a
// document nested in another).
std::optional<ZentSystemEntry> decodeSystemEntry(const json::JsonValue& value);
std::optional<ZentCoreEntry> decodeCoreEntry(const json::JsonValue& value);
std::optional<ZentDownloadEntry> decodeDownloadEntry(const json::JsonValue& value);
std::optional<ZentScannedConsoleItem> decodeScannedConsoleItem(const json::JsonValue& value);

// The member names of the library's objects that `decode` met and no record field took, in the order met,
// so a check can prove that the records keep up with every member the library writes. `decode` runs on this
// thread; members of an object whose decoding failed count too.
std::vector<std::string> membersNoFieldTakes(const std::function<void()>& decode);

// Hashes that visit every field in declaration order: a list feeds its length then its elements, an
// optional feeds 0 when empty or 1 and its value. They agree with equality, so records with one identity and
// different fields are different set members.
std::size_t hashValue(const ZentSystemEntry& entry);
std::size_t hashValue(const ZentCoreEntry& entry);
std::size_t hashValue(const ZentDownloadEntry& entry);
std::size_t hashValue(const ZentScannedConsoleItem& item);

}  // namespace tolvane::app::emulation

template <>
struct std::hash<tolvane::app::emulation::ZentSystemEntry> {
    std::size_t operator()(const tolvane::app::emulation::ZentSystemEntry& v) const { return hashValue(v); }
};
template <>
struct std::hash<tolvane::app::emulation::ZentCoreEntry> {
    std::size_t operator()(const tolvane::app::emulation::ZentCoreEntry& v) const { return hashValue(v); }
};
template <>
struct std::hash<tolvane::app::emulation::ZentDownloadEntry> {
    std::size_t operator()(const tolvane::app::emulation::ZentDownloadEntry& v) const { return hashValue(v); }
};
template <>
struct std::hash<tolvane::app::emulation::ZentScannedConsoleItem> {
    std::size_t operator()(const tolvane::app::emulation::ZentScannedConsoleItem& v) const { return hashValue(v); }
};
