/*
 * Checks that the record decoders accept the JSON the emulation library writes and refuse
 * malformed versions of it. Small JSON constants are turned into variants by a text-level member
 * editor, wrapped into whole documents by builder functions, and run through decoders reduced to a
 * yes-or-no answer. Later tests look at the decoded values, at equality, identity and hashing, and
 * at text obtained live from the library's C functions. The last test also asks which members no
 * record field took. Text from the library is copied and then released with the library's own free
 * function before it is decoded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <unordered_set>

#include "app/zentaris/ZentarisRecords.h"
#include "core/json/JsonReader.h"
#include "emu/capi/zentaris.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::emulation {
namespace {

// This system and kCore below refer to each other: recommended_core is "builtin_nes", which is
// kCore's id, and kCore lists "nes" among its systems. The value tests compare against these exact
// texts, so a change here has to be carried into them.
const std::string kSystem = R"({"id":"nes","name":"NES","family":"Nintendo","recommended_core":"builtin_nes"})";
// The path is null here, so the plain constant already covers an optional text that is absent.
// Variants then drop it, give it a text, give it an empty text, or give it a number.
const std::string kCore = R"({"id":"builtin_nes","name":"NES Core","version":"1.0","tier":"builtin","systems":["nes"],)"
                          R"("extensions":["nes","unf"],"available_now":true,"path":null,"source_repo":"local"})";
// The path names the folder while boot_entry_path names the file inside it. The two must stay
// different, because the equality test changes only the path and expects the item's identity to
// stay the same.
const std::string kItem =
    R"({"path":"/g/Game","boot_entry_path":"/g/Game/eboot.bin","metadata_path":null,"system_id":"ps3",)"
    R"("system_name":"PlayStation 3","family":"PlayStation","recommended_core":"rpcs3","title":"Game",)"
    R"("game_id":"BLUS00001","region":"US","format":"Folder","layout":"folder","file_size_bytes":1024,)"
    R"("is_directory":true,"detected_by_magic":false,"encryption_state":"ready_unencrypted",)"
    R"("encryption_label":"Ready","boot_notes":"Boots"})";
// Has one null URL and one present URL, so a single decode shows both states of an optional text.
// There is no sha256_source member on purpose of the table: rows that need it have it appended,
// and the plain constant shows that the entry decodes without it.
const std::string kDownload =
    R"({"id":"mgba","name":"mGBA core","family":"Nintendo","system_ids":["gba"],"system_names":["GBA"],)"
    R"("tier":"libretro","download_kind":"libretro_zip","installed":false,"installed_path":null,)"
    R"("installed_size_bytes":0,"install_target_dir":"/h/Cores","dest_filename":"m.so",)"
    R"("download_url_arm64":null,"download_url_x86_64":"https://x/m.zip","release_page_url":"https://x",)"
    R"("github_repo":null,"asset_regex":null,"notes":"n"})";
// Here fps is written as a whole number, yet it is read back as the floating value 60.0; a table
// row covers the fractional 59.94. Width and frames, in contrast, have rows showing that a
// fraction or a missing member fails.
const std::string kSession =
    R"({"core_id":"builtin_nes","system_id":"nes","system_name":"NES","title":"T","width":256,"height":240,)"
    R"("fps":60,"frames":12})";

// `document` with the member `key` replaced by `value` (the member is dropped when value is empty).
std::string with(std::string document, const std::string& key, const std::string& value) {
    // The opening quote and the colon are part of the search, so "path" does not match inside
    // "metadata_path", nor "systems" inside "total_systems". The search is plain text and takes
    // the first hit at whatever depth, so a key that also occurs in a nested object is only edited
    // at the outer level if the outer one comes first.
    const std::string quoted = "\"" + key + "\":";
    const std::size_t start = document.find(quoted);
    // A key that is not there is appended: the closing brace is cut off and the new member is
    // written before a fresh one. The rows for "later" and "sha256_source" rely on this. The
    // document must therefore end in its brace, with no trailing space, and already hold a member
    // for the comma to follow.
    if (start == std::string::npos) {
        return document.substr(0, document.size() - 1) + "," + quoted + value + "}";
    }
    std::size_t end = start + quoted.size();
    // Finds the end of the old value without parsing it. Depth counts the brackets opened inside
    // the value, so for "systems":["nes"],"extensions" the scan goes to 1 at the opening bracket,
    // back to 0 at the closing one, and stops at the comma after it. A closing brace at depth 0
    // ends the value of the last member.
    int depth = 0;
    bool inText = false;
    for (; end < document.size(); ++end) {
        const char c = document[end];
        // Brackets and commas inside a string do not count as structure. A backslash skips the
        // character after it, so an escaped quote does not end the string early.
        if (inText) {
            if (c == '\\')
                ++end;
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == '"')
            inText = true;
        else if (c == '[' || c == '{')
            ++depth;
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
        else if ((c == ',' || c == '}') && depth == 0)
            break;
    }
    if (value.empty()) {
        // One comma has to go together with the member, or the result is no longer valid JSON.
        // Normally it is the one in front: dropping path from kCore removes ,"path":null and
        // leaves the neighbours joined by the remaining comma. The first member has a brace in
        // front of it instead, so the comma behind it is taken, if there is one.
        const std::size_t from = document[start - 1] == ',' ? start - 1 : start;
        const std::size_t to = document[start - 1] == ',' ? end : end + (document[end] == ',' ? 1 : 0);
        return document.erase(from, to - from);
    }
    // Only the value's characters are swapped; key and colon stay. The replacement is raw JSON, so
    // a text must bring its own quotes: "\"/c.so\"" gives a string, while "3" gives a number.
    return document.replace(start + quoted.size(), end - start - quoted.size(), value);
}

// The arguments are the inside of each list, with elements already joined by commas, and may be
// empty. The totals are fixed at 7 and 1 whatever the lists hold, which lets the table show that a
// catalogue with empty lists still decodes.
std::string catalog(const std::string& systems, const std::string& cores) {
    return R"({"engine":"Zentaris Core","version":"1","total_systems":7,"total_registered_cores":1,"systems":[)" +
           systems + "],\"cores\":[" + cores + "]}";
}

std::string downloads(const std::string& entries) {
    return R"({"total_systems":1,"ready_systems":0,"total_entries":1,"installed_entries":0,"entries":[)" + entries +
           "]}";
}

// An empty argument would give an empty list while count stays 1. Several items are passed as one
// text joined by commas, as the row with a good and a bad item does.
std::string scan(const std::string& items) { return R"({"root":"/g","count":1,"items":[)" + items + "]}"; }

using Decoder = std::function<bool(const std::string&)>;
// The decoders return different record types, so each is reduced to whether it produced a value.
// That gives them one signature, which lets a single table, and later the list of library
// documents, mix them freely.
const Decoder kCatalog = [](const std::string& t) { return decodeCatalogPayload(t).has_value(); };
const Decoder kDownloads = [](const std::string& t) { return decodeDownloadCatalogPayload(t).has_value(); };
const Decoder kInspection = [](const std::string& t) { return decodeRomInspection(t).has_value(); };
const Decoder kPlan = [](const std::string& t) { return decodeBootloaderPlan(t).has_value(); };
const Decoder kSessionInfo = [](const std::string& t) { return decodeSessionInfo(t).has_value(); };
const Decoder kScan = [](const std::string& t) { return decodeScanResultPayload(t).has_value(); };
const Decoder kInspectAndPlan = [](const std::string& t) { return decodeInspectAndPlan(t).has_value(); };

// The text is an owned string because most rows build it on the fly with the helpers above; a
// plain pointer into such a temporary would dangle once the table is built.
struct DecodeCase {
    const char* name;
    Decoder decode;
    std::string text;
    bool decodes;
};

TEST(ZentarisRecords, DecodeTable) {
    // Rows mostly differ from an accepted document by one change, so the changed member decides
    // the result. Limits are tested on both sides: 4294967295 is the largest 32-bit unsigned value
    // and decodes, while 4294967296 fails. For sizes, 18446744073709551616 is 2^64 and fails, and
    // 18446744073709549568 is 2^64 - 2048, the largest double below it, and decodes. An empty
    // object is a valid inspection or plan but no valid catalogue or session, and an error
    // document decodes for the first two but not for a scan.
    const DecodeCase cases[] = {
        {"catalogue as the library writes it", kCatalog, catalog(kSystem, kCore), true},
        {"empty object is no catalogue", kCatalog, "{}", false},
        {"counts are not checked against lists", kCatalog, catalog("", ""), true},
        {"one bad system fails the catalogue", kCatalog, catalog(kSystem + "," + with(kSystem, "name", "1"), kCore),
         false},
        {"one bad core fails the catalogue", kCatalog, catalog(kSystem, with(kCore, "systems", "[\"nes\",2]")), false},
        {"core path may be missing", kCatalog, catalog(kSystem, with(kCore, "path", "")), true},
        {"core path as text", kCatalog, catalog(kSystem, with(kCore, "path", "\"/c.so\"")), true},
        {"core path of another type fails", kCatalog, catalog(kSystem, with(kCore, "path", "3")), false},
        {"required text as null fails", kCatalog, catalog(kSystem, with(kCore, "source_repo", "null")), false},
        {"flag as 1 fails", kCatalog, catalog(kSystem, with(kCore, "available_now", "1")), false},
        {"fractional count fails", kCatalog, with(catalog(kSystem, kCore), "total_systems", "7.5"), false},
        {"negative signed count decodes", kCatalog, with(catalog(kSystem, kCore), "total_systems", "-1"), true},
        {"a later key is ignored", kCatalog, with(catalog(kSystem, kCore), "later", "{\"x\":[1]}"), true},
        {"systems not a list fails", kCatalog, with(catalog(kSystem, kCore), "systems", "{}"), false},
        {"not an object", kCatalog, "[]", false},
        {"not JSON", kCatalog, "{", false},

        {"download catalogue", kDownloads, downloads(kDownload), true},
        {"negative size fails", kDownloads, downloads(with(kDownload, "installed_size_bytes", "-1")), false},
        {"size past 64 bits fails", kDownloads,
         downloads(with(kDownload, "installed_size_bytes", "18446744073709551616")), false},
        {"size near 64 bits decodes", kDownloads,
         downloads(with(kDownload, "installed_size_bytes", "18446744073709549568")), true},
        {"missing notes fails", kDownloads, downloads(with(kDownload, "notes", "")), false},
        {"optional url missing", kDownloads, downloads(with(kDownload, "download_url_x86_64", "")), true},
        {"digest source as text", kDownloads, downloads(with(kDownload, "sha256_source", "\"release_asset_digest\"")),
         true},
        {"digest source as a number fails", kDownloads, downloads(with(kDownload, "sha256_source", "1")), false},

        {"empty inspection", kInspection, "{}", true},
        {"failure inspection", kInspection, R"({"error":"null path"})", true},
        {"inspection size as text fails", kInspection, R"({"file_size_bytes":"12"})", false},
        {"inspection flag as 0 fails", kInspection, R"({"detected_by_magic":0})", false},
        {"inspection nulls are empty", kInspection, R"({"title":null,"header_checksum_ok":null})", true},
        {"inspection is an object", kInspection, "null", false},

        {"empty plan", kPlan, "{}", true},
        {"plan cache past 32 bits fails", kPlan, R"({"shader_cache_mb":4294967296})", false},
        {"plan cache at 32 bits decodes", kPlan, R"({"shader_cache_mb":4294967295})", true},
        {"plan cache negative fails", kPlan, R"({"shader_cache_mb":-2})", false},
        {"plan metadata null", kPlan, R"({"metadata_path":null,"can_boot_now":true})", true},
        {"plan route number as text fails", kPlan, R"({"launch_route_code":"3"})", false},
        {"plan route number negative fails", kPlan, R"({"launch_route_code":-1})", false},

        {"inspect and plan", kInspectAndPlan, R"({"inspection":{},"plan":{},"entry":"/g/x.nes"})", true},
        {"inspect and plan of a missing path", kInspectAndPlan,
         R"({"inspection":{"error":"null path"},"plan":{"error":"null path"},"entry":null})", true},
        {"inspect and plan entry as a number fails", kInspectAndPlan, R"({"entry":3})", false},
        {"inspect and plan is an object", kInspectAndPlan, "[]", false},

        {"session", kSessionInfo, kSession, true},
        {"closed session is empty", kSessionInfo, "{}", false},
        {"fps fractional", kSessionInfo, with(kSession, "fps", "59.94"), true},
        {"fps as text fails", kSessionInfo, with(kSession, "fps", "\"60\""), false},
        {"fractional width fails", kSessionInfo, with(kSession, "width", "256.5"), false},
        {"frames missing fails", kSessionInfo, with(kSession, "frames", ""), false},

        {"scan", kScan, scan(kItem), true},
        {"scan of a missing root", kScan, R"({"error":"null root path","count":0,"items":[]})", false},
        {"one bad item fails the scan", kScan, scan(kItem + "," + with(kItem, "is_directory", "\"yes\"")), false},
        {"item metadata as text", kScan, scan(with(kItem, "metadata_path", "\"/g/PARAM.SFO\"")), true},
        {"item without title fails", kScan, scan(with(kItem, "title", "")), false},
    };
    for (const DecodeCase& c : cases) {
        // A mismatch does not stop the loop, so one run reports every failing row, with its name
        // and the full JSON text that was decoded.
        EXPECT_EQ(c.decode(c.text), c.decodes) << c.name << ": " << c.text;
    }
}

TEST(ZentarisRecords, DecodedValuesKeepTheDocument) {
    // The replacement is a pair of quotes, an empty JSON text, and not an empty argument, which
    // would drop the member. The last check on this payload then shows that the path is present
    // and empty, not absent.
    const auto payload = decodeCatalogPayload(catalog(kSystem, with(kCore, "path", "\"\"")));
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->engine, "Zentaris Core");
    EXPECT_EQ(payload->total_systems, 7);
    ASSERT_EQ(payload->systems.size(), 1u);
    EXPECT_EQ(payload->systems[0].recommended_core, "builtin_nes");
    ASSERT_EQ(payload->cores.size(), 1u);
    EXPECT_EQ(payload->cores[0].extensions, (std::vector<std::string>{"nes", "unf"}));
    EXPECT_TRUE(payload->cores[0].available_now);
    // Comparing with an optional that holds "" fails for an absent path, so this keeps the
    // difference between null and an empty text.
    EXPECT_EQ(payload->cores[0].path, std::optional<std::string>(""));

    const auto failure = decodeRomInspection(R"({"error":"null path"})");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, "null path");
    // Tests that none of these fields holds anything: members the document lacks stay empty and
    // are not filled with defaults, so a failure carries its error alone.
    EXPECT_FALSE(failure->title || failure->system_id || failure->file_size_bytes || failure->detected_by_magic);

    const auto session = decodeSessionInfo(kSession);
    ASSERT_TRUE(session);
    EXPECT_DOUBLE_EQ(session->fps, 60.0);
    EXPECT_EQ(session->frames, 12u);
    EXPECT_EQ(session->width, 256u);

    // The route comes from the number and the text is kept beside it. Code 3 becomes Standalone,
    // while the unknown code 99 further down leaves the route empty and still keeps "tier9_later",
    // so the plan stays usable.
    const auto routed = decodeBootloaderPlan(R"({"launch_route_code":3,"launch_route":"tier3_standalone_engine"})");
    ASSERT_TRUE(routed);
    EXPECT_EQ(routed->route, ZentLaunchRoute::Standalone);
    EXPECT_EQ(routed->launch_route, "tier3_standalone_engine");
    const auto later = decodeBootloaderPlan(R"({"launch_route_code":99,"launch_route":"tier9_later"})");
    ASSERT_TRUE(later) << "a route of a later library keeps the rest of the plan";
    EXPECT_FALSE(later->route);
    EXPECT_EQ(later->launch_route, "tier9_later");

    // One part that does not decode leaves the other part and the entry.
    const auto answers =
        decodeInspectAndPlan(R"({"inspection":{"file_size_bytes":"12"},"plan":{"title":"T"},"entry":"/g/T.nes"})");
    ASSERT_TRUE(answers);
    // The size is a text, which makes the inspection fail as it does in the table, but here only
    // that part is left empty. Callers of the combined decoder must check both parts separately
    // even when the whole answer decoded.
    EXPECT_FALSE(answers->inspection);
    ASSERT_TRUE(answers->plan);
    EXPECT_EQ(answers->plan->title, "T");
    EXPECT_EQ(answers->entry, "/g/T.nes");

    const auto entries = decodeDownloadCatalogPayload(downloads(kDownload));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->entries.size(), 1u);
    EXPECT_FALSE(entries->entries[0].download_url_arm64);
    EXPECT_EQ(entries->entries[0].download_url_x86_64, "https://x/m.zip");
}

TEST(ZentarisRecords, EqualityAndHashingVisitEveryField) {
    // The parse result is dereferenced at once, so the text passed in must be valid JSON. The
    // decoded records are checked before they are used.
    const auto core = decodeCoreEntry(*json::try_parse_json(kCore));
    const auto coreEmptyPath = decodeCoreEntry(*json::try_parse_json(with(kCore, "path", "\"\"")));
    ASSERT_TRUE(core && coreEmptyPath);
    EXPECT_NE(*core, *coreEmptyPath) << "an empty path differs from a present empty text";
    // Identity is narrower than equality: the two cores differ in path and compare unequal, yet
    // count as the same core.
    EXPECT_EQ(core->identity(), coreEmptyPath->identity());

    const auto item = decodeScannedConsoleItem(*json::try_parse_json(kItem));
    const auto retitled = decodeScannedConsoleItem(*json::try_parse_json(with(kItem, "title", "\"Other\"")));
    const auto moved = decodeScannedConsoleItem(*json::try_parse_json(with(kItem, "path", "\"/elsewhere\"")));
    ASSERT_TRUE(item && retitled && moved);
    EXPECT_EQ(item->identity(), retitled->identity());
    EXPECT_EQ(item->identity(), moved->identity()) << "items are keyed by the file that boots";
    EXPECT_NE(*item, *retitled);
    // The set works by full equality, not by identity. The repeated item collapses into one, while
    // the retitled one stays although its identity is the same, so three insertions leave two
    // elements.
    const std::unordered_set<ZentScannedConsoleItem> items{*item, *retitled, *item};
    EXPECT_EQ(items.size(), 2u);
    // A copy has its own string storage, so equal hashes here show that the hash depends on the
    // contents and not on addresses.
    EXPECT_EQ(std::hash<ZentScannedConsoleItem>{}(*item),
              std::hash<ZentScannedConsoleItem>{}(ZentScannedConsoleItem(*item)));

    // A list's elements are not run together: ["ab","c"] and ["a","bc"] hash apart.
    ZentCoreEntry left = *core, right = *core;
    left.systems = {"ab", "c"};
    right.systems = {"a", "bc"};
    EXPECT_NE(left, right);
    // Both lists join to "abc", so a hash that only ran the characters together would give the
    // same result for both. Unequal objects may in general share a hash; this holds the function
    // to telling these particular values apart.
    EXPECT_NE(hashValue(left), hashValue(right));
    EXPECT_NE(hashValue(*core), hashValue(*coreEmptyPath));
}

// The library's own answers decode: the records and the library agree on every key and type.
TEST(ZentarisRecords, TheLibrarysAnswersDecode) {
    // Takes over a text handed out by the library: it is copied first and then released, since the
    // pointer must not be read afterwards. A null pointer becomes an empty string, so a missing
    // answer shows up as a failed decode and not as a crash.
    const auto answer = [](char* text) {
        std::string copy = text != nullptr ? text : "";
        zentaris_free_string(text);
        return copy;
    };
    const auto catalogue = decodeCatalogPayload(answer(zentaris_catalog_json()));
    ASSERT_TRUE(catalogue);
    EXPECT_FALSE(catalogue->systems.empty());
    EXPECT_FALSE(catalogue->cores.empty());
    EXPECT_TRUE(decodeDownloadCatalogPayload(answer(zentaris_download_catalog_json())));

    // A null path still yields a document, one that holds an error, so the inspection decodes. The
    // unresolvable plan below behaves the same way, whereas the scan of a null root gives a
    // document that the scan decoder refuses.
    const auto inspection = decodeRomInspection(answer(zentaris_inspect_file_json(nullptr)));
    ASSERT_TRUE(inspection);
    EXPECT_EQ(inspection->error, "null path");
    const auto plan = decodeBootloaderPlan(answer(zentaris_resolve_bootloader_json("/nonexistent.nes", 16, false)));
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->error);

    EXPECT_FALSE(decodeScanResultPayload(answer(zentaris_scan_folder_json(nullptr, 2, 10))));
    const testing::TempDir folder;
    {
        // An iNES image: header, one 16 KiB program bank, one 8 KiB character bank.
        std::ofstream rom(folder.path() / "Game.nes", std::ios::binary);
        // Six bytes are given and the language fills the other ten with zeros. With the 24576 zero
        // bytes written next, the file is 24592 bytes long. The enclosing block ends before the
        // scan, which closes the stream and puts the whole image on disk.
        const char header[16] = {'N', 'E', 'S', 0x1a, 1, 1};
        rom.write(header, sizeof header);
        rom << std::string(16384 + 8192, '\0');
    }
    const auto found = decodeScanResultPayload(answer(zentaris_scan_folder_json(folder.path().c_str(), 2, 10)));
    ASSERT_TRUE(found);
    ASSERT_EQ(found->items.size(), 1u);
    EXPECT_EQ(found->items[0].system_id, "nes");
    // For a single-file game the file that boots is the ROM itself, so the full path is expected
    // here, not the folder that was scanned.
    EXPECT_EQ(found->items[0].boot_entry_path, (folder.path() / "Game.nes").string());
    const auto romInspection =
        decodeRomInspection(answer(zentaris_inspect_file_json((folder.path() / "Game.nes").c_str())));
    ASSERT_TRUE(romInspection);
    EXPECT_EQ(romInspection->system_id, "nes");
    EXPECT_FALSE(romInspection->error);
    EXPECT_FALSE(decodeSessionInfo(answer(zentaris_session_info_json(nullptr))));
}

// Every member of every document the library writes is taken by a record field, so a member the library
// adds is either decoded here or shows up as untaken.
TEST(ZentarisRecords, TheRecordsTakeEveryMemberOfTheLibrarysDocuments) {
    const auto answer = [](char* text) {
        std::string copy = text != nullptr ? text : "";
        zentaris_free_string(text);
        return copy;
    };
    const testing::TempDir folder;
    const std::string rom = (folder.path() / "Game.nes").string();
    {
        std::ofstream file(rom, std::ios::binary);
        const char header[16] = {'N', 'E', 'S', 0x1a, 1, 1};
        file.write(header, sizeof header);
        file << std::string(16384 + 8192, '\0');
    }
    const std::string absent = (folder.path() / "absent.nes").string();
    ZentarisSession* session = zentaris_session_open_file(rom.c_str(), nullptr, 0);
    // Stops the test if the ROM does not open, because the calls after it need a session.
    ASSERT_NE(session, nullptr);
    // The session's text has to be fetched while the session is open. It is kept as a copy, so it
    // stays valid after the close and can go into the table below.
    const std::string sessionText = answer(zentaris_session_info_json(session));
    zentaris_session_close(session);

    struct LibraryDocument {
        const char* name;
        std::string text;
        Decoder decode;
    };
    // Success and failure answers are both listed, since a failed call may write other members
    // than a successful one. All texts are fetched while the table is built, before the first
    // decode.
    const LibraryDocument documents[] = {
        {"catalogue", answer(zentaris_catalog_json()), kCatalog},
        {"download catalogue", answer(zentaris_download_catalog_json()), kDownloads},
        {"inspection", answer(zentaris_inspect_file_json(rom.c_str())), kInspection},
        {"failed inspection", answer(zentaris_inspect_file_json(absent.c_str())), kInspection},
        {"plan", answer(zentaris_resolve_bootloader_json(rom.c_str(), 16, false)), kPlan},
        {"failed plan", answer(zentaris_resolve_bootloader_json(absent.c_str(), 16, false)), kPlan},
        {"inspect and plan", answer(zentaris_inspect_and_plan_json(rom.c_str(), 16, false)), kInspectAndPlan},
        {"failed inspect and plan", answer(zentaris_inspect_and_plan_json(absent.c_str(), 16, false)), kInspectAndPlan},
        {"scan", answer(zentaris_scan_folder_json(folder.path().c_str(), 2, 10)), kScan},
        {"session", sessionText, kSessionInfo},
    };
    for (const LibraryDocument& document : documents) {
        bool decoded = false;
        // The decoding runs inside the callback, and the names of the members that no field read
        // come back as the result. The success flag is captured by reference, because the
        // callback's own result is not what this call returns.
        const std::vector<std::string> untaken = membersNoFieldTakes([&] { decoded = document.decode(document.text); });
        EXPECT_TRUE(decoded) << document.name << ": " << document.text;
        // Going through a set reports a name once even if it was left over in several list
        // elements, which keeps the failure message short.
        EXPECT_EQ(std::set<std::string>(untaken.begin(), untaken.end()), std::set<std::string>{}) << document.name;
    }

    // The check sees a member the records do not know, however deep it sits.
    const std::string plan = answer(zentaris_inspect_and_plan_json(rom.c_str(), 16, false));
    // The searched text "plan":{ is 8 characters long, so the position lands just behind the
    // opening brace. The inserted member ends in a comma and so needs another member after it. The
    // search also depends on the library writing no space between the colon and the brace.
    const auto nested = plan.find("\"plan\":{") + 8;
    const std::string grown = plan.substr(0, nested) + "\"later\":1," + plan.substr(nested);
    bool decoded = false;
    // Exactly one name is expected, which also proves that the rest of this document was taken.
    // The nested member is reported by its bare key, without the "plan" it sits in.
    EXPECT_EQ(membersNoFieldTakes([&] { decoded = kInspectAndPlan(grown); }), std::vector<std::string>{"later"});
    EXPECT_TRUE(decoded) << "a later member is ignored by the decoding itself";

    const auto answers = decodeInspectAndPlan(plan);
    ASSERT_TRUE(answers && answers->inspection && answers->plan);
    EXPECT_EQ(answers->inspection->system_id, "nes");
    // The same ROM is followed through both halves of the combined answer: recognised as "nes" in
    // the inspection, routed to the built-in core in the plan, and returned unchanged as the
    // entry.
    EXPECT_EQ(answers->plan->route, ZentLaunchRoute::BuiltIn);
    EXPECT_EQ(answers->entry, rom);
}

}  // namespace
}  // namespace tolvane::app::emulation
