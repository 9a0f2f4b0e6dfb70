/*
 * Checks the catalogue of obtainable cores, both as a list of entries and as the JSON built from a
 * registry and a pair of install folders. The tests build a registry, hand it to
 * build_download_catalog or download_catalog_json, and look entries up by id. Two of them work in
 * a round: a catalogue with nothing installed supplies the file names, such a file is written into
 * a temporary folder, and a second catalogue must show that entry as installed. The Debian test
 * swaps the stub identifier for the isolated one and depends on packages of the machine it runs
 * on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/json/JsonReader.h"
#include "emu/downloads/DownloadCatalog.h"
#include "emu/registry/FixedCores.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/TempDir.h"

namespace zentaris::downloads {
namespace {

using registry::CoreRegistry;
using tolvane::json::JsonValue;
using tolvane::testing::TempDir;
namespace fs = std::filesystem;

// The catalogue is given these fixed paths even in tests that place files in a temporary folder.
// An expected installed path below that folder therefore has to come from the registry's findings,
// not from joining install_target_dir and dest_filename.
const InstallFolders kFolders{"/home/player/.local/share/Zentaris/Cores", "/home/player/.local/share/Zentaris/Engines"};

// A registry in which every core file of `core_folders` is a usable core named after its file.
CoreRegistry gba_registry_with(std::vector<fs::path> core_folders = {}, std::vector<fs::path> engine_roots = {}) {
    // The identifier looks at the file name alone and does not open the file, so a few arbitrary
    // bytes pass as a core. The middle list, left empty here, takes the info folders that the
    // Debian test supplies.
    return CoreRegistry::build({std::move(core_folders), {}, std::move(engine_roots)}, [](const fs::path& file) {
        libretro::LibretroProbeInfo info;
        info.name = file.stem().string();
        info.version = "1.2";
        // Every stub core claims gba, whatever its file is called. The ready-systems test relies
        // on this to make gba ready through a core that has no entry.
        info.extensions = {"gba"};
        return std::optional(info);
    });
}

// Returns a reference into the given vector, so callers keep that vector in a named variable; a
// temporary would be gone by the next statement. A missing id throws, which fails the test at once
// with the id in the message instead of dereferencing the end iterator.
const DownloadEntry& entry_with_id(const std::vector<DownloadEntry>& entries, std::string_view id) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.id == id; });
    if (found == entries.end()) throw std::runtime_error("no entry " + std::string(id));
    return *found;
}

// Gives -1 both for a missing key and for a value that is not an integer. The expected counts are
// all positive, so either case shows up as a mismatch and not as a crash.
std::int64_t number_of(const JsonValue& value, std::string_view key) {
    const auto* member = value.get(key);
    return member != nullptr && member->as_i64() ? *member->as_i64() : -1;
}

// Writes a ten-byte script and sets its mode to read, write and execute for the owner. The engine
// test expects exactly those ten bytes as the installed size, so changing the text changes that
// number too.
fs::path make_executable(const TempDir& dir, const std::string& relative) {
    const auto path = dir.write(relative, "#!/bin/sh\n");
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

TEST(DownloadCatalog, NothingInstalledListsEveryObtainableCoreInRegistryOrder) {
    const auto registry = gba_registry_with();
    const auto entries = build_download_catalog(registry, kFolders);
    ASSERT_EQ(entries.size(), 37u);

    // Registry order without the entries nothing can be downloaded for.
    std::vector<std::string> expected;
    // The expectation follows the registry's own order, so comparing the two vectors catches a
    // missing entry, an extra one and a swapped pair alike. A fixed core added to the registry
    // also changes the literal counts in this test.
    for (const auto& core : registry::fixed_cores()) {
        if (core.id != "libretro:ymir" && core.id != "standalone:pcsx2") expected.push_back(core.id);
    }
    std::vector<std::string> ids;
    std::map<std::string, int> kinds;
    for (const auto& entry : entries) {
        ids.push_back(entry.id);
        kinds[entry.download_kind]++;
    }
    EXPECT_EQ(ids, expected);
    // The kinds add up to the whole list: 4 + 19 + 12 + 1 + 1 = 37. The installed-file tests below
    // reuse these numbers, 19 for the libretro files and 12 + 1 + 1 = 14 for the engines.
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"builtin", 4},
                                                 {"libretro_zip", 19},
                                                 {"github_release", 12},
                                                 {"forgejo_release", 1},
                                                 {"source_build", 1}}));

    const auto parsed = tolvane::json::parse_json(download_catalog_json(registry, kFolders));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(number_of(*parsed.value, "total_systems"), 33);
    // More systems than entries are ready because one entry can serve several: the built-in Game
    // Boy entry alone lists gb and gbc.
    EXPECT_EQ(number_of(*parsed.value, "ready_systems"), 5);
    EXPECT_EQ(number_of(*parsed.value, "total_entries"), 37);
    EXPECT_EQ(number_of(*parsed.value, "installed_entries"), 4);
    const auto* listed = parsed.value->get("entries");
    ASSERT_TRUE(listed != nullptr && listed->as_array() != nullptr);
    EXPECT_EQ(listed->as_array()->size(), 37u);
}

TEST(DownloadCatalog, EntriesWriteEveryMemberInFieldOrder) {
    const auto entries = build_download_catalog(gba_registry_with(), kFolders);
    // Comparing the whole string fixes the member order and shows that absent optional values are
    // written as null and not left out. A built-in entry counts as installed although it has no
    // path and a size of 0.
    EXPECT_EQ(entries.front().to_json(),
              "{\"id\":\"zentaris-builtin-gameboy\",\"name\":\"Zentaris Game Boy / Color (Built-In)\","
              "\"family\":\"Nintendo\",\"system_ids\":[\"gb\",\"gbc\"],"
              "\"system_names\":[\"Nintendo Game Boy (DMG)\",\"Nintendo Game Boy Color (CGB)\"],"
              "\"tier\":\"Built-In Native\",\"download_kind\":\"builtin\",\"installed\":true,\"installed_path\":null,"
              "\"installed_size_bytes\":0,\"install_target_dir\":\"Embedded in Tolvane\","
              "\"dest_filename\":\"zentaris-builtin-gameboy\",\"download_url_arm64\":null,"
              "\"download_url_x86_64\":null,\"release_page_url\":\"https://github.com/zentaris-engines\","
              "\"github_repo\":null,\"asset_regex\":null,"
              "\"notes\":\"Built-In Native LR35902 + PPU + MBC0/1/2/3/5\",\"sha256_source\":null}");
    // With no file installed, the notes carry "(dynamic)" where an installed core shows its
    // version. The x86_64 address is the server folder plus dest_filename plus ".zip", and there
    // is no arm64 address.
    EXPECT_EQ(entry_with_id(entries, "libretro:snes9x").to_json(),
              "{\"id\":\"libretro:snes9x\",\"name\":\"Snes9x (SNES)\",\"family\":\"Nintendo\","
              "\"system_ids\":[\"snes\"],\"system_names\":[\"Super Nintendo (SNES)\"],"
              "\"tier\":\"Libretro Dynamic (.so)\",\"download_kind\":\"libretro_zip\",\"installed\":false,"
              "\"installed_path\":null,\"installed_size_bytes\":0,"
              "\"install_target_dir\":\"/home/player/.local/share/Zentaris/Cores\","
              "\"dest_filename\":\"snes9x_libretro.so\",\"download_url_arm64\":null,"
              "\"download_url_x86_64\":\"https://buildbot.libretro.com/nightly/linux/x86_64/latest/"
              "snes9x_libretro.so.zip\",\"release_page_url\":\"https://github.com/libretro/snes9x\","
              "\"github_repo\":\"libretro/snes9x\",\"asset_regex\":null,"
              "\"notes\":\"In-process Libretro .so core (dynamic) · supports sfc, smc\",\"sha256_source\":null}");

    // An entry filled by hand covers text that the real catalogue need not contain: quotes and a
    // newline must be escaped, and the byte 0xFF, which cannot occur in UTF-8, must come out as
    // the replacement character EF BF BD.
    DownloadEntry odd;
    odd.name = "A \"quoted\"\nname";
    odd.installed_path = "/cores/bad\xff.so";
    // This is 2^64 - 1, the largest value of the field. It fits no signed 64-bit integer and a
    // double would round it, so all twenty digits appear only if it is written as an unsigned
    // integer.
    odd.installed_size_bytes = 18446744073709551615u;
    const std::string json = odd.to_json();
    EXPECT_NE(json.find("\"name\":\"A \\\"quoted\\\"\\nname\","), std::string::npos) << json;
    EXPECT_NE(
        json.find("\"installed_path\":\"/cores/bad\xEF\xBF\xBD.so\",\"installed_size_bytes\":18446744073709551615,"),
        std::string::npos)
        << json;
    EXPECT_TRUE(tolvane::json::parse_json(json).ok()) << json;
}

// One row of expectations for an engine entry. When linux_asset is empty the entry must have no
// asset_regex either, and mac_asset is then not looked at.
struct StandaloneCase {
    std::string id;
    std::string kind;
    std::string dest;
    std::string release_page;
    std::optional<std::string> repository;
    std::optional<std::string> linux_asset;  // an asset name the pattern must pick
    std::string mac_asset;                   // and one it must pass over
    std::optional<std::string> sha256_source;
};

TEST(DownloadCatalog, StandaloneEnginesPointAtTheirLinuxReleases) {
    const std::vector<StandaloneCase> cases = {
        {"standalone:jgenesis", "github_release", "jgenesis", "https://github.com/jsgroth/jgenesis/releases",
         "jsgroth/jgenesis", "jgenesis-0.10.0-linux-x86_64.tar.gz", "jgenesis-0.10.0-macos-universal.zip",
         "release_asset_digest"},
        {"standalone:5thplanet", "source_build", "5thplanet", "https://github.com/zentaris-engines/5thPlanet",
         "zentaris-engines/5thPlanet", std::nullopt, "", std::nullopt},
        {"standalone:rpcs3", "github_release", "RPCS3", "https://github.com/RPCS3/rpcs3-binaries-linux/releases",
         "RPCS3/rpcs3-binaries-linux", "rpcs3-v0.0.36-17800-0a1b2c3d_linux64.AppImage",
         "rpcs3-v0.0.36-17800-0a1b2c3d_macos_arm64.7z", "release_asset_digest"},
        {"standalone:cemu", "github_release", "Cemu", "https://github.com/cemu-project/Cemu/releases",
         "cemu-project/Cemu", "Cemu-2.6-x86_64.AppImage", "cemu-2.6-macos-12-x64.dmg", "release_asset_digest"},
        {"standalone:switch-core", "forgejo_release", "Ryujinx", "https://git.ryujinx.app", std::nullopt,
         "ryujinx-1.3.2-linux_x64.tar.gz", "ryujinx-1.3.2-macos_universal.app.tar.gz", std::nullopt},
        {"standalone:xemu", "github_release", "xemu", "https://github.com/xemu-project/xemu/releases",
         "xemu-project/xemu", "xemu-0.8.5-x86_64.AppImage", "xemu-macos-universal-release.zip", "release_asset_digest"},
        {"standalone:xenia-canary", "github_release", "XeniOS", "https://github.com/zentaris-engines/XeniOS/releases",
         "zentaris-engines/XeniOS", "xenia_canary_linux.tar.gz", "XeniOS-mac.dmg", "release_asset_digest"},
    };
    const auto entries = build_download_catalog(gba_registry_with(), kFolders);
    for (const auto& c : cases) {
        const auto& entry = entry_with_id(entries, c.id);
        EXPECT_EQ(entry.download_kind, c.kind) << c.id;
        EXPECT_EQ(entry.dest_filename, c.dest) << c.id;
        EXPECT_EQ(entry.release_page_url, c.release_page) << c.id;
        EXPECT_EQ(entry.github_repo, c.repository) << c.id;
        EXPECT_EQ(entry.install_target_dir, kFolders.engines) << c.id;
        EXPECT_EQ(entry.sha256_source, c.sha256_source) << c.id;
        // These entries carry no fixed download address. The release kinds give a pattern that
        // picks the asset from a release, and the source build gives neither address nor pattern.
        EXPECT_FALSE(entry.download_url_arm64 || entry.download_url_x86_64) << c.id;
        // This has to be an ASSERT, because the pattern is dereferenced just below for rows that
        // name a Linux asset.
        ASSERT_EQ(entry.asset_regex.has_value(), c.linux_asset.has_value()) << c.id;
        if (!c.linux_asset) continue;
        const std::regex pattern(*entry.asset_regex);
        // regex_search accepts a match anywhere in the name, so a pattern need not describe the
        // whole of it. It must still tell platforms apart: both Ryujinx names end in ".tar.gz", so
        // the ending alone would also pick the macOS file.
        EXPECT_TRUE(std::regex_search(*c.linux_asset, pattern)) << c.id << " misses " << *c.linux_asset;
        EXPECT_FALSE(std::regex_search(c.mac_asset, pattern)) << c.id << " picks " << c.mac_asset;
    }
    // rfind with position 0 can match only at the very start, which makes this a prefix test. What
    // follows the prefix in the notes is left open.
    EXPECT_EQ(
        entry_with_id(entries, "standalone:rps5e")
            .notes.rfind(
                "PlayStation 5 Linux ARM64 translator (AnyPS5-ARM · alternatives installed: KytyPS5, Metaspero · ", 0),
        0u);
}

TEST(DownloadCatalog, EveryAddressIsHttpsAndEveryPatternCompiles) {
    for (const auto& entry : build_download_catalog(gba_registry_with(), kFolders)) {
        // The page address is wrapped in an optional so that it can share a list with the two
        // download addresses, either of which may be absent and is then skipped.
        for (const auto& url :
             {std::optional(entry.release_page_url), entry.download_url_arm64, entry.download_url_x86_64}) {
            if (url) {
                EXPECT_EQ(url->rfind("https://", 0), 0u) << entry.id << ": " << *url;
            }
        }
        if (entry.asset_regex) {
            // The std::regex constructor throws on a malformed pattern. Catching that here names
            // the entry at fault and lets the loop go on to the others.
            EXPECT_NO_THROW(std::regex(*entry.asset_regex)) << entry.id;
        }
        if (entry.download_kind == "libretro_zip") {
            // The archive on the server is named after the file it installs, so dest_filename
            // alone decides the address. Every libretro_zip entry is expected to have an x86_64
            // address, which is why it is dereferenced without a check.
            EXPECT_EQ(*entry.download_url_x86_64,
                      "https://buildbot.libretro.com/nightly/linux/x86_64/latest/" + entry.dest_filename + ".zip");
        }
    }
}

TEST(DownloadCatalog, TheMameEntryInstallsTheCoreFileTheServerPublishes) {
    const auto entries = build_download_catalog(gba_registry_with(), kFolders);
    const auto& mame = entry_with_id(entries, "libretro:mame");
    // The entry's id and its file name differ here, so the file name cannot be derived from the id
    // by adding "_libretro.so"; that would give "mame_libretro.so".
    EXPECT_EQ(mame.dest_filename, "mame2003_plus_libretro.so");
    EXPECT_EQ(*mame.download_url_x86_64,
              "https://buildbot.libretro.com/nightly/linux/x86_64/latest/mame2003_plus_libretro.so.zip");
    EXPECT_EQ(mame.notes, "In-process Libretro .so core (dynamic) · supports zip, 7z, chd");
}

// Each libretro core file the catalogue installs is found again by the registry as the same entry.
TEST(DownloadCatalog, InstalledCoreFilesFillTheirOwnEntries) {
    // This first catalogue only supplies the ids and file names to try. The entries checked below
    // come from a second catalogue, built after the file exists.
    const auto empty = build_download_catalog(gba_registry_with(), kFolders);
    int checked = 0;
    for (const auto& entry : empty) {
        if (entry.download_kind != "libretro_zip") continue;
        // A new folder for each entry leaves exactly one core file for the registry to find, so
        // the installed count below can be a fixed number.
        TempDir dir;
        const auto file = dir.write("Cores/" + entry.dest_filename, std::string(12345, 'c'));
        const auto registry = gba_registry_with({dir.path() / "Cores"});
        const auto entries = build_download_catalog(registry, kFolders);
        const auto& installed = entry_with_id(entries, entry.id);
        EXPECT_TRUE(installed.installed) << entry.id;
        EXPECT_EQ(installed.installed_path, file.string()) << entry.id;
        EXPECT_EQ(installed.installed_size_bytes, 12345u) << entry.id;
        // The 1.2 is the version reported by the stub identifier, which shows that the notes are
        // filled from the probe once a file is found.
        EXPECT_EQ(installed.notes.rfind("In-process Libretro .so core (1.2) · supports ", 0), 0u) << installed.notes;
        // The four built-in entries are always installed, so one core file must bring the count to
        // 4 + 1 = 5. A file name that matched two entries would give 6.
        const auto count = std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.installed; });
        EXPECT_EQ(count, 5) << entry.id << " filled another entry too";
        ++checked;
    }
    // Without this count the test would also pass if no entry had the expected kind and the loop
    // body did nothing.
    EXPECT_EQ(checked, 19);
}

// Each engine program the catalogue installs is found again by the registry's engine search.
TEST(DownloadCatalog, InstalledEnginesFillTheirOwnEntries) {
    const auto empty = build_download_catalog(gba_registry_with(), kFolders);
    int checked = 0;
    for (const auto& entry : empty) {
        // Selecting by target folder and not by kind takes in release downloads and the source
        // build together, since all of them end up as a program in the engines folder.
        if (entry.install_target_dir != kFolders.engines) continue;
        TempDir dir;
        const auto program = make_executable(dir, "Engines/" + entry.dest_filename);
        const auto entries = build_download_catalog(gba_registry_with({}, {dir.path() / "Engines"}), kFolders);
        const auto& installed = entry_with_id(entries, entry.id);
        EXPECT_TRUE(installed.installed) << entry.id;
        EXPECT_EQ(installed.installed_path, program.string()) << entry.id;
        // The size of the script that make_executable writes.
        EXPECT_EQ(installed.installed_size_bytes, 10u) << entry.id;
        ++checked;
    }
    EXPECT_EQ(checked, 14);
}

TEST(DownloadCatalog, ReadySystemsCountCoresWithoutEntriesButOnlyOnce) {
    TempDir dir;
    // ymir has no entry; a core matching no fixed entry gets none either; both still make systems ready.
    dir.write("Cores/ymir_libretro.so", "core");
    dir.write("Cores/vbam_libretro.so", "core");
    // PCSX2 is one of the two registry cores left out of the catalogue, so this program can make
    // ps2 ready without marking any entry as installed.
    make_executable(dir, "Engines/PCSX2");
    const auto registry = gba_registry_with({dir.path() / "Cores"}, {dir.path() / "Engines"});
    const auto parsed = tolvane::json::parse_json(download_catalog_json(registry, kFolders));
    // Both stub cores claim gba, yet the system is counted once, which gives 5 + 3 = 8 ready
    // systems.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // The built-in five, saturn (ymir), ps2 (the PCSX2 engine) and gba (the discovered core's extension).
    EXPECT_EQ(number_of(*parsed.value, "ready_systems"), 8);
    // The entry counts stay as they are with nothing installed, because none of the three files
    // belongs to an entry. Ready systems are thus counted from the registry, not from the entries.
    EXPECT_EQ(number_of(*parsed.value, "total_entries"), 37);
    EXPECT_EQ(number_of(*parsed.value, "installed_entries"), 4);
}

// Debian's packaged cores, probed in a child process as the default registry does, fill the entries they
// match: mGBA its own, Beetle PCE Fast the PC Engine entry.
TEST(DownloadCatalog, DebianCoresFillTheEntriesTheyMatch) {
    const fs::path debian = "/usr/lib/x86_64-linux-gnu/libretro";
    const std::vector<std::pair<std::string, fs::path>> cases = {
        {"libretro:mgba", debian / "mgba_libretro.so"},
        {"libretro:mednafen_pce", debian / "mednafen_pce_fast_libretro.so"},
    };
    // The lists are the core folders, the info folders and the engine roots. The identifier needs
    // the info folder as well, so the same path is passed twice.
    const auto registry = CoreRegistry::build({{debian}, {"/usr/share/libretro/info"}, {}},
                                              registry::isolated_core_identifier({"/usr/share/libretro/info"}));
    const auto entries = build_download_catalog(registry, kFolders);
    int present = 0;
    for (const auto& [id, file] : cases) {
        // A missing package is passed over, so one package is enough to run the test. It is
        // reported as skipped when neither file is there.
        if (!fs::exists(file)) continue;
        ++present;
        const auto& entry = entry_with_id(entries, id);
        EXPECT_TRUE(entry.installed) << id;
        EXPECT_EQ(entry.installed_path, file.string()) << id;
        EXPECT_EQ(entry.installed_size_bytes, fs::file_size(file)) << id;
        // The placeholder "(dynamic)" must give way to what the probe reported. The version itself
        // depends on the installed package and is not compared.
        EXPECT_EQ(entry.notes.find("(dynamic)"), std::string::npos) << entry.notes;
    }
    if (present == 0) TOLVANE_SKIP_MISSING("libretro-mgba and libretro-beetle-pce-fast");
}

}  // namespace
}  // namespace zentaris::downloads
