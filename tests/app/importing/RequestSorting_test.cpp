// Which files of a request go to the emulation host and which to the importer, with the boot plans and disc
// contents scripted per file.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/importing/RequestSorting.h"

namespace tolvane::app::importer {
namespace {

namespace fs = std::filesystem;
using emulation::ZentBootloaderPlan;

// Builds a plan with only the fields that the sorting test varies. A field left out stays nullopt,
// which is not the same as an empty text.
ZentBootloaderPlan plan(std::optional<std::string> system, std::optional<std::string> format = std::nullopt,
                        std::optional<std::string> error = std::nullopt) {
    ZentBootloaderPlan p;
    p.system_id = std::move(system);
    p.format = std::move(format);
    p.error = std::move(error);
    return p;
}

// A known system sends a file to the host, while an error, a missing system, the system "unknown"
// or no plan at all sends it to the importer. Packages show the finer rule: the ps4 plan with a
// package format is imported, while both ps3 plans go direct, with or without a format.
TEST(RequestSorting, DropsAndPanelChoicesFollowTheBootPlan) {
    // No entry: the library gave no plan.
    const std::map<std::string, ZentBootloaderPlan> plans{
        {"/g/mario.nes", plan("nes")},          {"/g/PS2 Game", plan("ps2")},
        {"/g/retail.pkg", plan("ps4", ".PKG")}, {"/g/update.pkg", plan("ps3", ".pkg")},
        {"/g/bare.pkg", plan("ps3")},           {"/g/mac.pkg", plan("unknown")},
        {"/g/notes.txt", plan("unknown")},      {"/g/broken.iso", plan("ps1", std::nullopt, "unreadable")},
        {"/g/noid.bin", plan(std::nullopt)},
    };
    std::set<std::string> asked;
    const BootPlanQuestion question = [&](const fs::path& item) -> std::optional<ZentBootloaderPlan> {
        // Recorded before the lookup, so a question about a file without a plan is noted as well.
        asked.insert(item.string());
        const auto found = plans.find(item.string());
        if (found == plans.end()) return std::nullopt;
        return found->second;
    };
    // b.nes has a console extension but no plan, and it ends among the imports: on this road the
    // extension alone does not make a file direct.
    const std::vector<fs::path> items{"/g/mario.nes",  "/g/Game.EXE", "/g/core.so",  "/g/PS2 Game",  "/g/retail.pkg",
                                      "/g/update.pkg", "/g/bare.pkg", "/g/mac.pkg",  "/g/notes.txt", "/g/broken.iso",
                                      "/g/noid.bin",   "/g/none.iso", "/g/Pack.ZIP", "/g/run.bat",   "/g/b.nes"};
    const SortedRequest sorted = sortImportRequest(items, question);
    EXPECT_EQ(sorted.direct,
              (std::vector<fs::path>{"/g/mario.nes", "/g/core.so", "/g/PS2 Game", "/g/update.pkg", "/g/bare.pkg"}));
    // Both lists keep the order of the request, so they are compared as vectors.
    EXPECT_EQ(sorted.imports,
              (std::vector<fs::path>{"/g/Game.EXE", "/g/retail.pkg", "/g/mac.pkg", "/g/notes.txt", "/g/broken.iso",
                                     "/g/noid.bin", "/g/none.iso", "/g/Pack.ZIP", "/g/run.bat", "/g/b.nes"}));
    for (const char* never : {"/g/Game.EXE", "/g/core.so", "/g/Pack.ZIP", "/g/run.bat"}) {
        EXPECT_FALSE(asked.contains(never)) << never << " is sorted by its extension alone";
    }
}

// Here no boot plan is asked for. Extensions count in either case (x.CUE), some files go by their
// full name (EBOOT.BIN, System.cnf, param.sfo), and a folder is left to the importer.
TEST(RequestSorting, FilesOpenedWithTheApplicationGoByExtensionNameAndDiscContent) {
    std::vector<std::string> inspected;
    // Stands in for reading a disc's content and says yes to two files. It also records each call,
    // to show which files are opened at all.
    const MagicQuestion magic = [&](const fs::path& item) {
        inspected.push_back(item.filename().string());
        return item.filename() == "ps2.iso" || item.filename() == "SATURN.CDR";
    };
    const std::vector<fs::path> items{"/d/a.gba",   "/d/game/EBOOT.BIN", "/d/System.cnf", "/d/ps2.iso",
                                      "/d/pc.iso",  "/d/SATURN.CDR",     "/d/disk.img",   "/d/setup.exe",
                                      "/d/core.so", "/d/Folder",         "/d/param.sfo",  "/d/x.CUE"};
    const SortedRequest sorted = sortIncomingFiles(items, magic);
    EXPECT_EQ(sorted.direct, (std::vector<fs::path>{"/d/a.gba", "/d/game/EBOOT.BIN", "/d/System.cnf", "/d/ps2.iso",
                                                    "/d/SATURN.CDR", "/d/core.so", "/d/param.sfo", "/d/x.CUE"}));
    EXPECT_EQ(sorted.imports, (std::vector<fs::path>{"/d/pc.iso", "/d/disk.img", "/d/setup.exe", "/d/Folder"}));
    // Only the .iso, .cdr and .img files are looked into, each once and in order. The others are
    // settled by name, without reading them.
    EXPECT_EQ(inspected, (std::vector<std::string>{"ps2.iso", "pc.iso", "SATURN.CDR", "disk.img"}));
}

// The sizes are fixed so that an extension added to or dropped from either set shows up here.
TEST(RequestSorting, TheConsoleSetHoldsSixtyExtensionsWithThisSystemsCoreFile) {
    EXPECT_EQ(consoleROMExtensions().size(), 60u);
    EXPECT_TRUE(consoleROMExtensions().contains("so"));
    EXPECT_TRUE(isCoreFile("/cores/Tiny_Libretro.SO"));
    // The last extension of this name is ".1", so a versioned library does not count as a core.
    EXPECT_FALSE(isCoreFile("/cores/libretro.so.1"));
    EXPECT_EQ(alwaysImportExtensions().size(), 18u);
}

}  // namespace
}  // namespace tolvane::app::importer
