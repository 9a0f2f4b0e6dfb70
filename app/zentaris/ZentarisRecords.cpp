/*
 * Decodes the library's JSON documents into value records and hashes the records that sets may
 * hold. A text passes through decodeText, which parses it and runs one decoder function under
 * model::decodeOrAbsent. That function reads its members through a Fields, whose failed reads
 * throw, so a record is either complete or absent. While membersNoFieldTakes runs, a thread-local
 * list makes each Fields also report the members it was not asked for. The hashing at the end is
 * separate and works on finished records.
 */
#include "app/zentaris/ZentarisRecords.h"

#include <algorithm>
#include <utility>

#include "core/json/JsonReader.h"
#include "core/model/JsonDecoding.h"

namespace tolvane::app::emulation {
namespace {

using json::JsonValue;

// While membersNoFieldTakes runs on this thread, where each decoded object puts the members nothing took.
thread_local std::vector<std::string>* untakenMembers = nullptr;

// A route number this host does not know is no route it can act on.
std::optional<ZentLaunchRoute> launchRouteOf(std::uint32_t code) {
    // Casting the number straight to the enum would let an unlisted value pass as a route without
    // an enumerator. A new route needs a case here as well as its enumerator.
    switch (code) {
    case ZENTARIS_LAUNCH_ROUTE_BUILT_IN: return ZentLaunchRoute::BuiltIn;
    case ZENTARIS_LAUNCH_ROUTE_LIBRETRO: return ZentLaunchRoute::Libretro;
    case ZENTARIS_LAUNCH_ROUTE_STANDALONE: return ZentLaunchRoute::Standalone;
    case ZENTARIS_LAUNCH_ROUTE_ENGINE_INSTALL_REQUIRED: return ZentLaunchRoute::EngineInstallRequired;
    case ZENTARIS_LAUNCH_ROUTE_BLOCKED_ENCRYPTED: return ZentLaunchRoute::BlockedEncrypted;
    default: return std::nullopt;
    }
}

// The members of one record's object under the strict rules of the shared decoders: each read throws
// DecodeError on a missing required member or a value of the wrong type, which fails the whole document.
class Fields {
public:
    // The object check belongs in the constructor: when it throws, the destructor does not run,
    // and so the destructor can dereference as_object() without a test.
    explicit Fields(const JsonValue& object) : object_(object) { model::requireObject(object); }
    // Runs when the decoder function returns and also when a failed read unwinds it. If "name" of
    // a system entry has the wrong type, "id" and "name" are already in taken_, while "family" and
    // "recommended_core" were not reached and are reported. Objects nested in this one are
    // finished first, so their members come earlier in the list.
    ~Fields() {
        if (untakenMembers == nullptr) return;
        for (const json::JsonMember& member : *object_.as_object()) {
            if (std::find(taken_.begin(), taken_.end(), member.key) == taken_.end()) {
                untakenMembers->push_back(member.key);
            }
        }
    }
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;

    std::string text(std::string_view key) const { return model::requireStringMember(object_, taken(key)); }
    OptionalText optionalText(std::string_view key) const { return model::optionalStringMember(object_, taken(key)); }
    bool flag(std::string_view key) const { return model::requireBoolMember(object_, taken(key)); }
    std::optional<bool> optionalFlag(std::string_view key) const { return optional(key, model::requireBool); }
    double real(std::string_view key) const { return model::requireDouble(member(key)); }
    std::int64_t i64(std::string_view key) const { return model::requireInt64(member(key)); }
    std::uint64_t u64(std::string_view key) const { return model::requireUInt64(member(key)); }
    std::optional<std::uint64_t> optionalU64(std::string_view key) const { return optional(key, model::requireUInt64); }
    std::uint32_t u32(std::string_view key) const { return model::requireUInt32(member(key)); }
    std::optional<std::uint32_t> optionalU32(std::string_view key) const { return optional(key, model::requireUInt32); }
    std::vector<std::string> texts(std::string_view key) const { return model::requireStringArray(member(key)); }
    // None has two sources here, a missing code and a number launchRouteOf does not know. A code
    // of the wrong type still throws in optionalU32.
    std::optional<ZentLaunchRoute> optionalRoute(std::string_view key) const {
        const std::optional<std::uint32_t> code = optionalU32(key);
        return code ? launchRouteOf(*code) : std::nullopt;
    }

    // One element that fails fails the whole list, and with it the document.
    template <typename Record>
    std::vector<Record> records(std::string_view key, Record (*decode)(const JsonValue&)) const {
        // decode is called directly, not through decodeOrAbsent, so its exception leaves the loop
        // and the partly filled list is dropped. An empty array gives an empty list.
        std::vector<Record> out;
        for (const JsonValue& element : model::requireArray(member(key))) out.push_back(decode(element));
        return out;
    }

    // A document nested in this one that decodes on its own: when it does not, only it is absent.
    template <typename Record>
    std::optional<Record> part(std::string_view key, Record (*decode)(const JsonValue&)) const {
        // decodeOrAbsent stops the failure at this member. With an "inspection" that is the number
        // 5 and a sound "plan", the inspection is absent and the plan is still decoded.
        if (const JsonValue* found = model::optionalMember(object_, taken(key))) {
            return model::decodeOrAbsent(*found, decode);
        }
        return std::nullopt;
    }

private:
    // Each reader passes its key through here before the lookup, so a member that turns out
    // missing or wrong still counts as taken. Keys are stored only while a list is listening,
    // which spares ordinary decoding the copies.
    std::string_view taken(std::string_view key) const {
        if (untakenMembers != nullptr) taken_.emplace_back(key);
        return key;
    }

    const JsonValue& member(std::string_view key) const { return model::requireMember(object_, taken(key)); }

    // Absence gives none, but a member that is there with the wrong type throws from decode and
    // fails the record.
    template <typename Value>
    std::optional<Value> optional(std::string_view key, Value (*decode)(const JsonValue&)) const {
        if (const JsonValue* found = model::optionalMember(object_, taken(key))) return decode(*found);
        return std::nullopt;
    }

    // Held by reference, so the JSON value must outlive this reader.
    const JsonValue& object_;
    // Mutable because the readers are const yet have to note their keys.
    mutable std::vector<std::string> taken_;
};

// The braces fill the record by position, so the reads must follow the order of its declarations:
// two swapped strings would compile and land in each other's fields. This holds for the decoder
// functions below as well. Reads in braces run left to right, and the first bad one ends the
// record.
ZentSystemEntry systemEntry(const JsonValue& value) {
    const Fields f(value);
    return {f.text("id"), f.text("name"), f.text("family"), f.text("recommended_core")};
}

// Only "path" may be missing. A core without any other member fails, and inside a catalog it takes
// the whole catalog with it.
ZentCoreEntry coreEntry(const JsonValue& value) {
    const Fields f(value);
    return {f.text("id"),         f.text("name"),        f.text("version"),       f.text("tier"),
            f.texts("systems"),   f.texts("extensions"), f.flag("available_now"), f.optionalText("path"),
            f.text("source_repo")};
}

// "installed" and "installed_size_bytes" are required even for an entry that is not installed;
// only its "installed_path" may then be left out.
ZentDownloadEntry downloadEntry(const JsonValue& value) {
    const Fields f(value);
    return {f.text("id"),
            f.text("name"),
            f.text("family"),
            f.texts("system_ids"),
            f.texts("system_names"),
            f.text("tier"),
            f.text("download_kind"),
            f.flag("installed"),
            f.optionalText("installed_path"),
            f.u64("installed_size_bytes"),
            f.text("install_target_dir"),
            f.text("dest_filename"),
            f.optionalText("download_url_arm64"),
            f.optionalText("download_url_x86_64"),
            f.text("release_page_url"),
            f.optionalText("github_repo"),
            f.optionalText("asset_regex"),
            f.text("notes"),
            f.optionalText("sha256_source")};
}

// Apart from "metadata_path" every member is required, so one item without a "region" makes the
// whole scan result absent.
ZentScannedConsoleItem scannedConsoleItem(const JsonValue& value) {
    const Fields f(value);
    return {f.text("path"),
            f.text("boot_entry_path"),
            f.optionalText("metadata_path"),
            f.text("system_id"),
            f.text("system_name"),
            f.text("family"),
            f.text("recommended_core"),
            f.text("title"),
            f.text("game_id"),
            f.text("region"),
            f.text("format"),
            f.text("layout"),
            f.u64("file_size_bytes"),
            f.flag("is_directory"),
            f.flag("detected_by_magic"),
            f.text("encryption_state"),
            f.text("encryption_label"),
            f.text("boot_notes")};
}

// The totals are taken as the library states them and are not compared with the lengths of the
// lists.
ZentCatalogPayload catalogPayload(const JsonValue& value) {
    const Fields f(value);
    return {f.text("engine"),
            f.text("version"),
            f.i64("total_systems"),
            f.i64("total_registered_cores"),
            f.records("systems", &systemEntry),
            f.records("cores", &coreEntry)};
}

ZentDownloadCatalogPayload downloadCatalogPayload(const JsonValue& value) {
    const Fields f(value);
    return {f.i64("total_systems"), f.i64("ready_systems"), f.i64("total_entries"), f.i64("installed_entries"),
            f.records("entries", &downloadEntry)};
}

// Every member is optional, so an object holding just "error", or nothing, still decodes. A caller
// must look at the fields, since having a record does not mean the file was identified. A member
// of the wrong type still fails the record.
ZentRomInspection romInspection(const JsonValue& value) {
    const Fields f(value);
    return {f.optionalText("system_id"),
            f.optionalText("system_name"),
            f.optionalText("family"),
            f.optionalText("recommended_core"),
            f.optionalText("title"),
            f.optionalText("game_id"),
            f.optionalText("region"),
            f.optionalText("format"),
            f.optionalText("layout"),
            f.optionalU64("file_size_bytes"),
            f.optionalFlag("header_checksum_ok"),
            f.optionalFlag("detected_by_magic"),
            f.optionalText("error")};
}

// As with the inspection, a decoded plan may hold nothing but "error". The field route is filled
// from "launch_route_code", while the other fields take the key of their own name. An absent
// "can_boot_now" is a third state beside true and false.
ZentBootloaderPlan bootloaderPlan(const JsonValue& value) {
    const Fields f(value);
    return {f.optionalText("system_id"),
            f.optionalText("system_name"),
            f.optionalText("family"),
            f.optionalText("title"),
            f.optionalText("game_id"),
            f.optionalText("region"),
            f.optionalText("format"),
            f.optionalText("layout"),
            f.optionalU64("file_size_bytes"),
            f.optionalFlag("is_directory"),
            f.optionalText("boot_entry_path"),
            f.optionalText("metadata_path"),
            f.optionalText("encryption_state"),
            f.optionalText("encryption_label"),
            f.optionalText("boot_notes"),
            f.optionalRoute("launch_route_code"),
            f.optionalText("launch_route"),
            f.optionalFlag("can_boot_now"),
            f.optionalText("engine_id"),
            f.optionalText("engine_name"),
            f.optionalText("engine_path"),
            f.optionalText("hardware_tier"),
            f.optionalText("recommended_scale"),
            f.optionalU32("shader_cache_mb"),
            f.optionalText("memory_advisory"),
            f.optionalText("error")};
}

// The two parts fail separately, but "entry" is an ordinary optional member: if it is a number,
// the read throws and the parts already decoded are lost too.
ZentInspectAndPlan inspectAndPlan(const JsonValue& value) {
    const Fields f(value);
    return {f.part("inspection", &romInspection), f.part("plan", &bootloaderPlan), f.optionalText("entry")};
}

ZentScanResultPayload scanResultPayload(const JsonValue& value) {
    const Fields f(value);
    return {f.text("root"), f.i64("count"), f.records("items", &scannedConsoleItem)};
}

ZentSessionInfo sessionInfo(const JsonValue& value) {
    const Fields f(value);
    return {f.text("core_id"), f.text("system_id"), f.text("system_name"), f.text("title"),
            f.u32("width"),    f.u32("height"),     f.real("fps"),         f.u64("frames")};
}

// Text that is not JSON and JSON of the wrong shape both end as none, and the caller cannot tell
// them apart. The parsed document lives until decode has returned, and the records own their
// strings, so nothing points into it afterwards.
template <typename Record>
std::optional<Record> decodeText(std::string_view text, Record (*decode)(const JsonValue&)) {
    const std::optional<JsonValue> document = json::try_parse_json(text);
    if (!document) return std::nullopt;
    return model::decodeOrAbsent(*document, decode);
}

// FNV-1a over the fields' bytes, with a length before every text so that ("ab","c") and ("a","bc") differ.
class FieldHasher {
public:
    // Feeds eight bytes, lowest first, whatever the machine's byte order: 258 goes in as 2, 1 and
    // six zeros. The fixed width is why numbers need no length before them.
    void feed(std::uint64_t number) {
        for (int shift = 0; shift < 64; shift += 8) byte(static_cast<unsigned char>(number >> shift));
    }
    void feed(bool flag) { byte(flag ? 1 : 0); }
    void feed(const std::string& text) {
        // The cast picks the number overload. Where size_t and uint64_t are distinct types, a bare
        // size would be ambiguous between that overload and the bool one.
        feed(static_cast<std::uint64_t>(text.size()));
        for (const char c : text) byte(static_cast<unsigned char>(c));
    }
    void feed(const std::vector<std::string>& texts) {
        feed(static_cast<std::uint64_t>(texts.size()));
        for (const std::string& text : texts) feed(text);
    }
    // The leading byte keeps none apart from an empty string: none feeds a single 0, an empty
    // string feeds 1 and then eight zero bytes of length.
    void feed(const OptionalText& text) {
        byte(text ? 1 : 0);
        if (text) feed(*text);
    }
    // The comma fold feeds the arguments from left to right, so their order is part of the hash.
    // The state is not reset afterwards, so each record needs a fresh hasher. The parameter pack
    // hides the class Fields inside this method.
    template <typename... Fields>
    std::size_t over(const Fields&... fields) {
        (feed(fields), ...);
        return static_cast<std::size_t>(state_);
    }

private:
    // FNV-1a mixes the byte in before it multiplies; swapping the two steps would give FNV-1. The
    // product wraps modulo 2^64, which is well defined for an unsigned type.
    void byte(unsigned char value) {
        state_ ^= value;
        state_ *= 0x100000001b3ULL;
    }
    std::uint64_t state_ = 0xcbf29ce484222325ULL;
};

}  // namespace

// A lone entry that does not decode is simply absent, unlike one inside a payload's list, where
// the same failure drops the payload.
std::optional<ZentSystemEntry> decodeSystemEntry(const JsonValue& value) {
    return model::decodeOrAbsent(value, systemEntry);
}

std::optional<ZentCoreEntry> decodeCoreEntry(const JsonValue& value) { return model::decodeOrAbsent(value, coreEntry); }

std::optional<ZentDownloadEntry> decodeDownloadEntry(const JsonValue& value) {
    return model::decodeOrAbsent(value, downloadEntry);
}

std::optional<ZentScannedConsoleItem> decodeScannedConsoleItem(const JsonValue& value) {
    return model::decodeOrAbsent(value, scannedConsoleItem);
}

std::optional<ZentCatalogPayload> decodeCatalogPayload(std::string_view text) {
    return decodeText<ZentCatalogPayload>(text, &catalogPayload);
}

std::optional<ZentDownloadCatalogPayload> decodeDownloadCatalogPayload(std::string_view text) {
    return decodeText<ZentDownloadCatalogPayload>(text, &downloadCatalogPayload);
}

std::optional<ZentRomInspection> decodeRomInspection(std::string_view text) {
    return decodeText<ZentRomInspection>(text, &romInspection);
}

std::optional<ZentBootloaderPlan> decodeBootloaderPlan(std::string_view text) {
    return decodeText<ZentBootloaderPlan>(text, &bootloaderPlan);
}

std::optional<ZentInspectAndPlan> decodeInspectAndPlan(std::string_view text) {
    return decodeText<ZentInspectAndPlan>(text, &inspectAndPlan);
}

std::optional<ZentSessionInfo> decodeSessionInfo(std::string_view text) {
    return decodeText<ZentSessionInfo>(text, &sessionInfo);
}

std::optional<ZentScanResultPayload> decodeScanResultPayload(std::string_view text) {
    return decodeText<ZentScanResultPayload>(text, &scanResultPayload);
}

// Names are not merged: three cores that each carry one unknown member give that name three times.
// Calls may nest, and the inner call then collects into its own list while the outer one waits.
std::vector<std::string> membersNoFieldTakes(const std::function<void()>& decode) {
    std::vector<std::string> untaken;
    struct Listening {
        std::vector<std::string>* outer;
        // Puts the previous list back even when decode throws. Being declared after untaken, the
        // guard is destroyed first, so the thread's pointer does not outlast the list it names.
        ~Listening() { untakenMembers = outer; }
    } const listening{std::exchange(untakenMembers, &untaken)};
    decode();
    return untaken;
}

// A field added to a record belongs in its hashValue too. Without it equal records still hash
// alike, but records that differ only in that field would collide.
std::size_t hashValue(const ZentSystemEntry& e) {
    return FieldHasher{}.over(e.id, e.name, e.family, e.recommended_core);
}

std::size_t hashValue(const ZentCoreEntry& e) {
    return FieldHasher{}.over(e.id, e.name, e.version, e.tier, e.systems, e.extensions, e.available_now, e.path,
                              e.source_repo);
}

// The install state is hashed and compared, so one download before and after its installation
// counts as two different set members.
std::size_t hashValue(const ZentDownloadEntry& e) {
    return FieldHasher{}.over(e.id, e.name, e.family, e.system_ids, e.system_names, e.tier, e.download_kind,
                              e.installed, e.installed_path, e.installed_size_bytes, e.install_target_dir,
                              e.dest_filename, e.download_url_arm64, e.download_url_x86_64, e.release_page_url,
                              e.github_repo, e.asset_regex, e.notes, e.sha256_source);
}

// Covers all fields, not just the boot_entry_path that identity() returns, so a rescan that
// changes a title gives a different set member under the same identity.
std::size_t hashValue(const ZentScannedConsoleItem& e) {
    return FieldHasher{}.over(e.path, e.boot_entry_path, e.metadata_path, e.system_id, e.system_name, e.family,
                              e.recommended_core, e.title, e.game_id, e.region, e.format, e.layout, e.file_size_bytes,
                              e.is_directory, e.detected_by_magic, e.encryption_state, e.encryption_label,
                              e.boot_notes);
}

}  // namespace tolvane::app::emulation
