/*
 * Builds registries from temporary folders and checks which core files and standalone programs
 * fill the fixed entries, which add new ones, and how the result is written as JSON. An identifier
 * backed by a map takes the place of loading a core, so files with placeholder text are enough.
 * Folder lists are passed in order, and that order helps decide which of several files for one
 * core is used. The last test calls no registry code but reads the default folders while
 * environment variables are changed around it.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/json/JsonReader.h"
#include "emu/registry/CoreRegistry.h"
#include "emu/registry/FixedCores.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace zentaris::registry {
namespace {

using tolvane::testing::TempDir;
namespace fs = std::filesystem;

using tolvane::json::JsonValue;

// A member that is missing or not a string gives "<absent>", so the comparison fails with a
// readable value instead of following a null pointer.
std::string text_of(const JsonValue& value, std::string_view key) {
    const auto* member = value.get(key);
    return member != nullptr && member->as_str() ? std::string(*member->as_str()) : "<absent>";
}

// Gives -1 for a missing or non-integer member, which no expected count equals.
std::int64_t number_of(const JsonValue& value, std::string_view key) {
    const auto* member = value.get(key);
    return member != nullptr && member->as_i64() ? *member->as_i64() : -1;
}

// The result refers into `value`, or to one static empty array when the member is missing or no
// array, so it can be returned by reference in both cases. The parsed document must outlive it.
const JsonValue::Array& array_of(const JsonValue& value, std::string_view key) {
    static const JsonValue::Array none;
    const auto* member = value.get(key);
    return member != nullptr && member->as_array() != nullptr ? *member->as_array() : none;
}

// Identifies core files by their file name, as a table of what each one would report.
CoreIdentifier identify_by_name(std::map<std::string, libretro::LibretroProbeInfo> known) {
    // The map moves into the closure, so the identifier owns its table. The folder plays no part
    // in the lookup, and a name that is not in the table gives nullopt, as for a file that cannot
    // be identified.
    return [known = std::move(known)](const fs::path& file) -> std::optional<libretro::LibretroProbeInfo> {
        const auto found = known.find(file.filename().string());
        if (found == known.end()) return std::nullopt;
        return found->second;
    };
}

// Builds what a core would say about itself, for use as a value in the table of identify_by_name.
libretro::LibretroProbeInfo reported(std::string name, std::string version, std::vector<std::string> extensions) {
    libretro::LibretroProbeInfo info;
    info.api_version = 1;
    info.name = std::move(name);
    info.version = std::move(version);
    info.extensions = std::move(extensions);
    return info;
}

// The reference points into the registry's own list, so the registry must outlive it. A failed
// lookup prints the id that was asked for.
const CoreDescriptor& core_with_id(const CoreRegistry& registry, std::string_view id) {
    const auto& cores = registry.cores();
    const auto found = std::find_if(cores.begin(), cores.end(), [&](const auto& core) { return core.id == id; });
    EXPECT_NE(found, cores.end()) << id;
    return *found;
}

// With no folders to search, the list holds only the fixed entries, and only the built-in ones can
// be used.
TEST(CoreRegistry, NothingInstalledHoldsTheFixedEntriesAndTheCatalogueCountsThem) {
    const auto registry = CoreRegistry::build({}, identify_by_name({}));
    ASSERT_EQ(registry.cores().size(), kFixedCoreCount);
    std::vector<std::string> available;
    for (const auto& core : registry.cores()) {
        if (core.available_now) available.push_back(core.id);
        // A path is expected exactly when an entry is usable and not built in. Here that is
        // nowhere: built-in cores are usable without a file, and the others have none.
        EXPECT_EQ(core.path.has_value(), core.tier != CoreTier::BuiltIn && core.available_now) << core.id;
    }
    EXPECT_EQ(available, (std::vector<std::string>{"zentaris-builtin-gameboy", "zentaris-builtin-nes",
                                                   "zentaris-builtin-atari2600", "zentaris-builtin-chip8"}));
    // Pins the ends of the blocks by position: built-in entries at 0 to 3, libretro from 4 to 23,
    // standalone from 24 to 38, which makes 4 + 20 + 15 = 39.
    EXPECT_EQ(registry.cores()[4].id, "libretro:snes9x");
    EXPECT_EQ(registry.cores()[23].id, "libretro:mednafen_pce");
    EXPECT_EQ(registry.cores()[24].id, "standalone:jgenesis");
    EXPECT_EQ(registry.cores()[38].id, "standalone:ares");

    // The catalogue is parsed again instead of compared as text, so these checks depend on its
    // values and the order of the systems, not on its exact spelling.
    const auto parsed = tolvane::json::parse_json(registry.catalog_json());
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const JsonValue& document = *parsed.value;
    EXPECT_EQ(text_of(document, "engine"), "Zentaris Core");
    EXPECT_EQ(number_of(document, "total_systems"), 33);
    EXPECT_EQ(number_of(document, "total_registered_cores"), 39);
    const auto& systems = array_of(document, "systems");
    ASSERT_EQ(systems.size(), 33u);
    EXPECT_EQ(text_of(systems.front(), "id"), "gb");
    EXPECT_EQ(text_of(systems[12], "id"), "ps1");
    EXPECT_EQ(text_of(systems[12], "name"), "Sony PlayStation (PS1)");
    EXPECT_EQ(text_of(systems[12], "recommended_core"), "libretro:swanstation");
    EXPECT_EQ(text_of(systems.back(), "id"), "arcade");
    EXPECT_EQ(text_of(systems.back(), "family"), "Classic & Arcade");
    // The catalogue must not list a system whose id is "unknown".
    for (const auto& system : systems) EXPECT_NE(text_of(system, "id"), "unknown");
    EXPECT_EQ(array_of(document, "cores").size(), 39u);
}

// Compares whole strings, so a changed member order, a lost member or a different escape fails. An
// entry without a file must write its path as null, not leave it out.
TEST(CoreRegistry, DescriptorJsonHasTheFixedMemberOrder) {
    const auto registry = CoreRegistry::build({}, identify_by_name({}));
    EXPECT_EQ(registry.cores()[0].to_json(),
              "{\"id\":\"zentaris-builtin-gameboy\",\"name\":\"Zentaris Game Boy / Color (Built-In)\","
              "\"version\":\"1.0.0\",\"tier\":\"Built-In Native\",\"systems\":[\"gb\",\"gbc\"],"
              "\"extensions\":[\"gb\",\"gbc\"],\"available_now\":true,\"path\":null,"
              "\"source_repo\":\"Built-In Native LR35902 + PPU + MBC0/1/2/3/5\"}");
    // Covers text that needs care in JSON: quotes and a line feed are escaped, empty lists stay as
    // [], and the version of a libretro entry that no file has filled reads "dynamic".
    CoreDescriptor odd = libretro_desc("x", "A \"quoted\"\nname", {}, {}, "owner/x");
    // The byte 0xFF is legal in a Linux file name but not in UTF-8. The output must hold U+FFFD,
    // the bytes EF BF BD, in its place, or the document would not be valid JSON text.
    odd.path = fs::path("/cores/bad\xff.so");
    odd.available_now = true;
    EXPECT_EQ(odd.to_json(),
              "{\"id\":\"libretro:x\",\"name\":\"A \\\"quoted\\\"\\nname\",\"version\":\"dynamic\","
              "\"tier\":\"Libretro Dynamic (.so)\",\"systems\":[],\"extensions\":[],\"available_now\":true,"
              "\"path\":\"/cores/bad\xEF\xBF\xBD.so\",\"source_repo\":\"owner/x\"}");
}

// Runs one build over two folders and checks the ways a file finds its entry: by its own key,
// through an alias, or as a new entry when no fixed one fits.
TEST(CoreRegistry, CoreFilesFillTheirEntriesByKeyAliasAndStem) {
    TempDir home;
    const auto first = home.path() / "first";
    const auto second = home.path() / "second";
    // Two names differ only in case, four reach their entry under another name (duckstation fills
    // swanstation, citra fills azahar), two files appear in both folders, foo has no fixed entry
    // and broken is never identified.
    const std::vector<std::pair<fs::path, std::string>> files = {
        {first / "Snes9x_Libretro.so", "1.60"},
        {first / "snes9x_libretro.SO", "9.9"},
        {first / "mame2003_plus_libretro.so", "0.78"},
        {first / "duckstation_libretro.so", "0.1"},
        {first / "citra_libretro.so", "2018"},
        {first / "mesen-s_libretro.so", "0.4"},
        {first / "foo_libretro.so", "1"},
        {first / "broken_libretro.so", "never"},
        {second / "duckstation_libretro.so", "0.2"},
        {second / "foo_libretro.so", "2"},
    };
    std::map<std::string, libretro::LibretroProbeInfo> known;
    for (const auto& [file, version] : files) {
        // TempDir takes a path relative to its own root, hence the conversion.
        home.write(fs::relative(file, home.path()).string(), "core");
        if (file.filename() != "broken_libretro.so") {
            // The table is keyed by bare file name, so the later row replaces the earlier one:
            // duckstation ends as "0.2" and foo as "2" for both folders.
            known[file.filename().string()] =
                reported("Reported " + file.filename().string(), version,
                         file.filename() == "foo_libretro.so" ? std::vector<std::string>{"SFC", "iso"}
                                                              : std::vector<std::string>{"bin"});
        }
    }
    // The same file name reports one version per folder: the folder decides.
    auto identify = identify_by_name(known);
    // Marks what comes from the second folder. The duckstation file reads "0.2" from the first
    // folder and "second-0.2" from the second, so the version shows which file was used.
    auto by_folder = [&](const fs::path& file) {
        auto info = identify(file);
        if (info && file.parent_path() == second) info->version = "second-" + info->version;
        return info;
    };
    // When both folders hold a file for the same core, the folder listed later wins, as the
    // expected duckstation and foo rows show.
    const auto registry = CoreRegistry::build({{first, second}, {}, {}}, by_folder);

    struct Expected {
        std::string id;
        fs::path path;
        std::string version;
    };
    // Path and version are checked together, so an entry that took its path from one file and its
    // version from another would fail.
    for (const auto& want : std::vector<Expected>{
             {"libretro:snes9x", first / "Snes9x_Libretro.so", "1.60"},
             {"libretro:mame", first / "mame2003_plus_libretro.so", "0.78"},
             {"libretro:swanstation", second / "duckstation_libretro.so", "second-0.2"},
             {"libretro:azahar", first / "citra_libretro.so", "2018"},
             {"libretro:mesen", first / "mesen-s_libretro.so", "0.4"},
         }) {
        const auto& core = core_with_id(registry, want.id);
        EXPECT_TRUE(core.available_now) << want.id;
        EXPECT_EQ(core.path, want.path) << want.id;
        EXPECT_EQ(core.version, want.version) << want.id;
    }
    // A fixed entry takes path and version from the file but keeps its own name, although the file
    // reported "Reported Snes9x_Libretro.so".
    EXPECT_EQ(core_with_id(registry, "libretro:snes9x").name, "Snes9x (SNES)");

    // Exactly one entry is added: the two foo files share it, the unidentified file gives none,
    // and the second snes9x spelling gives none either.
    ASSERT_EQ(registry.cores().size(), kFixedCoreCount + 1);
    const auto& added = registry.cores().back();
    EXPECT_EQ(added.id, "libretro:foo");
    EXPECT_EQ(added.name, "Reported foo_libretro.so");
    EXPECT_EQ(added.version, "second-2");
    EXPECT_EQ(added.path, second / "foo_libretro.so");
    // The system comes from the reported extensions: "SFC" matches in upper case, while "iso" adds
    // no system. The extension list itself keeps the reported spelling.
    EXPECT_EQ(added.systems, std::vector<ConsoleSystem>{ConsoleSystem::Snes});
    EXPECT_EQ(added.extensions, (std::vector<std::string>{"SFC", "iso"}));
    EXPECT_EQ(added.source_repo, "Dynamic Libretro Core");
}

// A key is made from a file stem in two steps, first dropping the suffix and then looking up an
// alias.
TEST(CoreRegistry, CoreKeysDropLibretroSuffixesAndFollowAliases) {
    struct Case {
        std::string stem;
        std::string key;
    };
    // The suffix is dropped as often as it occurs at the end, even if nothing is left. Aliases
    // match the whole key: mame2010 becomes mame, but mame2003_plus_extra stays as it is, although
    // mame2003_plus has an alias.
    for (const auto& c : std::vector<Case>{{"x_libretro_libretro", "x"},
                                           {"_libretro_libretro", ""},
                                           {"mame2010_libretro", "mame"},
                                           {"lrps2_libretro", "pcsx2"},
                                           {"melondsds_libretro", "melonds"},
                                           {"mame2003_plus_extra", "mame2003_plus_extra"}}) {
        EXPECT_EQ(core_key_from_stem(c.stem), c.key) << c.stem;
    }
    // A stem that is not valid UTF-8 is replaced by the fixed word "core".
    EXPECT_EQ(lowercased_core_stem("/c/\xff\xfe.so"), "core");
    // Each system appears once, in the order of its first extension: GB and gb give one Gb, md and
    // smd one Genesis, and zip adds nothing.
    EXPECT_EQ(systems_from_extensions({"GB", "gb", "md", "smd", "zip", "PCE"}),
              (std::vector<ConsoleSystem>{ConsoleSystem::Gb, ConsoleSystem::Genesis, ConsoleSystem::Pce}));
}

// A small program file with its owner's execute bit.
fs::path writeProgram(const TempDir& home, const std::string& relative) {
    const auto path = home.write(relative, "#!/bin/sh\n");
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

// Each engine is searched for in Engines first and then in Applications, and only an executable
// file counts.
TEST(CoreRegistry, StandaloneEnginesAreFoundByRootThenNameOrder) {
    TempDir home;
    const auto executable = [&home](const std::string& relative) { return writeProgram(home, relative); };
    const auto engines = home.path() / "Engines";
    const auto apps = home.path() / "Applications";
    executable("Applications/xemu");
    // Both roots hold xemu, so the earlier root decides, even though the file there has the
    // .AppImage ending.
    const auto xemu = executable("Engines/xemu.AppImage");
    const auto dust = executable("Applications/dust");
    // Within one root, "dust" must win over "Dust". Byte order would put the capital first, so
    // plain sorting of the folder does not give this result.
    executable("Applications/Dust");
    // The file in the first root has no execute bit, so the search must go on to the AppImage in
    // the second.
    home.write("Engines/Cemu", "not executable");
    const auto cemu = executable("Applications/Cemu.AppImage");
    // An empty folder with the engine's name is no program, so rpcs3 stays unavailable and without
    // a path.
    fs::create_directories(engines / "RPCS3");

    const auto registry = CoreRegistry::build({{}, {}, {engines, apps}}, identify_by_name({}));
    EXPECT_EQ(core_with_id(registry, "standalone:xemu").path, xemu);
    EXPECT_EQ(core_with_id(registry, "standalone:dust").path, dust);
    EXPECT_EQ(core_with_id(registry, "standalone:cemu").path, cemu);
    EXPECT_FALSE(core_with_id(registry, "standalone:rpcs3").available_now);
    EXPECT_FALSE(core_with_id(registry, "standalone:rpcs3").path.has_value());
    EXPECT_TRUE(core_with_id(registry, "standalone:xemu").available_now);
}

TEST(CoreRegistry, AnEngineInstalledAsAFolderIsFoundByTheProgramInside) {
    TempDir home;
    const auto executable = [&home](const std::string& relative) { return writeProgram(home, relative); };
    const auto engines = home.path() / "Engines";
    const auto apps = home.path() / "Applications";
    // The program named like its folder in another case, with its libraries beside it.
    const auto ryujinx = executable("Engines/Ryujinx/ryujinx");
    // The library has the execute bit too, so that bit alone must not make it the program; the
    // name has to match the folder's.
    executable("Engines/Ryujinx/libSDL2.so");
    // A folder whose program is not executable, or lies deeper, is passed over for the next root.
    home.write("Engines/XeniOS/XeniOS", "not executable");
    const auto xenia = executable("Applications/XeniOS.AppImage");
    // The program lies one level too deep and the other root offers nothing, so vita3k stays
    // unavailable. The empty shadPS4 folder ends the same way.
    executable("Engines/Vita3K/bin/Vita3K");
    fs::create_directories(engines / "shadPS4");
    // A file beats a folder of the same name in the same root.
    const auto cemuFile = executable("Engines/Cemu.AppImage");
    executable("Engines/Cemu/Cemu");

    const auto registry = CoreRegistry::build({{}, {}, {engines, apps}}, identify_by_name({}));
    EXPECT_EQ(core_with_id(registry, "standalone:switch-core").path, ryujinx);
    EXPECT_TRUE(core_with_id(registry, "standalone:switch-core").available_now);
    EXPECT_EQ(core_with_id(registry, "standalone:xenia-canary").path, xenia);
    EXPECT_FALSE(core_with_id(registry, "standalone:vita3k").available_now);
    EXPECT_FALSE(core_with_id(registry, "standalone:shadps4").available_now);
    EXPECT_EQ(core_with_id(registry, "standalone:cemu").path, cemuFile);
}

}  // namespace
}  // namespace zentaris::registry

namespace zentaris::registry {
namespace {

// Without HOME the user folders come from the account's entry in the user database, as the data folder does.
TEST(DefaultDiscoveryFolders, WithoutHomeTheAccountsHomeGivesTheUserFolders) {
    // getpwuid returns a record in static storage that a later call may overwrite, so the folder
    // is copied into a path before the code under test runs.
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    const fs::path home = account->pw_dir;
    struct Case {
        const char* name;
        std::optional<std::string> home;
        fs::path expected_home;
    };
    // A relative HOME is treated like an unset one and gives way to the account's folder, while an
    // absolute one is used even if it differs from the account's.
    for (const Case& c : {Case{"Unset", std::nullopt, home}, Case{"Relative", "relative/home", home},
                          Case{"Set", "/srv/someone", "/srv/someone"}}) {
        // With the XDG variables unset, the expected folders are .config and .local/share below
        // the home folder. The guards live for one round of the loop, so each case starts from the
        // same environment.
        tolvane::testing::ScopedEnv no_config("XDG_CONFIG_HOME", std::nullopt);
        tolvane::testing::ScopedEnv no_data("XDG_DATA_HOME", std::nullopt);
        tolvane::testing::ScopedEnv set_home("HOME", c.home);
        const DiscoveryFolders folders = default_discovery_folders();
        // Searches the list instead of comparing it whole, so further default folders and their
        // order do not matter here.
        EXPECT_NE(std::find(folders.core_folders.begin(), folders.core_folders.end(),
                            c.expected_home / ".config/retroarch/cores"),
                  folders.core_folders.end())
            << c.name;
        EXPECT_NE(std::find(folders.engine_roots.begin(), folders.engine_roots.end(), c.expected_home / "Applications"),
                  folders.engine_roots.end())
            << c.name;
        EXPECT_NE(std::find(folders.engine_roots.begin(), folders.engine_roots.end(),
                            c.expected_home / ".local/share/Zentaris/Engines"),
                  folders.engine_roots.end())
            << c.name;
    }
}

}  // namespace
}  // namespace zentaris::registry
