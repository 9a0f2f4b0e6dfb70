/*
 * Tests how a core or engine on disk is put into its install folder, from the file operations up
 * to the banner the user reads. The new item is staged under a name starting with .tmp- and then
 * takes the place of the old one, so a failure leaves the old item usable. Cores are probed after
 * they are in place, engines are not. A scripted library stands in for the real one and records
 * the paths it was asked to probe.
 */
#include "app/emulation/LocalInstall.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/emulation/ZentarisEngine.h"
#include "app/platform/files/StagedReplace.h"
#include "core/files/WholeFile.h"
#include "tests/app/emulation/ScriptedZentaris.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::emulation {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedZentaris;

// An unreadable file gives a marker text instead of an exception, so a failed comparison says what
// happened.
std::string installedBytes(const fs::path& file) { return files::readWholeFile(file).value_or("<missing>"); }

// Looks at the folder's direct entries alone. The folder has to exist, since directory_iterator
// throws otherwise.
bool hasStagingLeft(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".tmp-")) return true;
    }
    return false;
}

// The scripted library is reset for each test, so probe answers and recorded paths do not leak
// between tests. Members are initialised in the order they are declared: cores is built from dir
// and has to stay below it. Only the path is formed here; tests that need an existing folder write
// into it first.
class LocalInstallTest : public ::testing::Test {
protected:
    LocalInstallTest() : script(ScriptedZentaris::reset()) {}
    ScriptedZentaris& script;
    const ZentarisLibrary& lib = ScriptedZentaris::library();
    testing::TempDir dir;
    fs::path cores = dir.path() / "Zentaris" / "Cores";
};

TEST_F(LocalInstallTest, ACoreReplacesTheOldOneAndIsProbedWhereItLies) {
    dir.write("Zentaris/Cores/fake_libretro.so", "old");
    const fs::path source = dir.write("Downloads/fake_libretro.so", "new core");
    script.probeJson = R"({"name":"Fake"})";
    const LocalInstallResult result = installLocally(lib, source, cores, InstallKind::Core);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.probeText, R"({"name":"Fake"})");
    EXPECT_EQ(installedBytes(cores / "fake_libretro.so"), "new core");
    // Exactly one probe, and of the final path: neither the source in Downloads nor the staged
    // copy may be what the library looks at.
    EXPECT_EQ(script.probedPaths, std::vector<std::string>{(cores / "fake_libretro.so").string()});
    EXPECT_FALSE(hasStagingLeft(cores));
}

TEST_F(LocalInstallTest, TheInstalledCoreItselfThroughALinkIsNotCopiedButStillProbed) {
    const fs::path installed = dir.write("Zentaris/Cores/fake_libretro.so", "installed");
    fs::create_directories(dir.path() / "links");
    fs::create_symlink(cores, dir.path() / "links" / "cores");
    // The content alone could not tell a skipped copy from a file copied onto itself, so the write
    // time is compared as well.
    const auto written = fs::last_write_time(installed);
    // Source and destination are one file under two different paths, so comparing the path texts
    // would not notice it; the link has to be followed.
    const LocalInstallResult result =
        installLocally(lib, dir.path() / "links" / "cores" / "fake_libretro.so", cores, InstallKind::Core);
    EXPECT_FALSE(result.error);
    // The test sets no probe answer, and the missing document shows up as an empty JSON object.
    EXPECT_EQ(result.probeText, "{}") << "the library gave no document";
    EXPECT_EQ(installedBytes(installed), "installed");
    EXPECT_EQ(fs::last_write_time(installed), written);
    EXPECT_EQ(script.probedPaths.size(), 1u);
    EXPECT_FALSE(hasStagingLeft(cores));
}

TEST_F(LocalInstallTest, AnUnreadableSourceFailsAndLeavesTheOldCore) {
    dir.write("Zentaris/Cores/fake_libretro.so", "old");
    const fs::path missing = dir.path() / "Downloads" / "missing" / "fake_libretro.so";
    const fs::path dangling = dir.path() / "Downloads" / "dangling" / "fake_libretro.so";
    fs::create_directories(dangling.parent_path());
    // The link itself exists but its target does not, so this source differs from the plain
    // missing one.
    fs::create_symlink(dir.path() / "nowhere.so", dangling);
    const fs::path locked = dir.write("Downloads/locked/fake_libretro.so", "new");
    fs::permissions(locked, fs::perms::none);
    std::vector<fs::path> sources = {missing, dangling};
    if (::geteuid() != 0) sources.push_back(locked);  // root reads any file
    for (const fs::path& source : sources) {
        SCOPED_TRACE(source);
        const LocalInstallResult result = installLocally(lib, source, cores, InstallKind::Core);
        ASSERT_TRUE(result.error);
        EXPECT_FALSE(result.error->empty());
        EXPECT_EQ(installedBytes(cores / "fake_libretro.so"), "old");
        // A failed copy ends the install before the probe; the old core that stays is not probed
        // in its place.
        EXPECT_TRUE(script.probedPaths.empty());
        EXPECT_FALSE(hasStagingLeft(cores));
    }
}

TEST_F(LocalInstallTest, AnEngineFileBecomesExecutableAndAnEngineFolderIsReplacedWhole) {
    const fs::path engines = dir.path() / "Zentaris" / "Engines";
    const fs::path image = dir.write("Downloads/Fake.AppImage", "#!/bin/sh\n");
    // Mode 0644 has no execute bit, so the bit found after the install must have been added by it.
    fs::permissions(image, fs::perms(0644));
    ASSERT_FALSE(installLocally(lib, image, engines, InstallKind::Engine).error);
    EXPECT_NE(fs::status(engines / "Fake.AppImage").permissions() & fs::perms::owner_exec, fs::perms::none);

    dir.write("Zentaris/Engines/fake-engine/fake-engine", "old program");
    // This file exists in the old folder alone. Copying the new files over the old folder would
    // leave it behind, and a stale part could then be mixed with the new program.
    dir.write("Zentaris/Engines/fake-engine/old-only", "old");
    dir.write("Downloads/fake-engine/fake-engine", "new program");
    dir.write("Downloads/fake-engine/lib/part.so", "part");
    ASSERT_FALSE(installLocally(lib, dir.path() / "Downloads" / "fake-engine", engines, InstallKind::Engine).error);
    EXPECT_EQ(installedBytes(engines / "fake-engine" / "fake-engine"), "new program");
    EXPECT_EQ(installedBytes(engines / "fake-engine" / "lib" / "part.so"), "part");
    EXPECT_FALSE(fs::exists(engines / "fake-engine" / "old-only")) << "the old folder goes as a whole";
    EXPECT_FALSE(hasStagingLeft(engines));
    EXPECT_TRUE(script.probedPaths.empty()) << "engines are not probed";
}

// A plain POSIX rename refuses three of these cases: a folder cannot replace a file or a folder
// with content, and a file cannot replace a folder. The case name doubles as the name of a
// subfolder, so every case starts with its own item and its own staged item side by side.
TEST(StagedReplaceTest, EachKindOfItemTakesThePlaceOfTheOldInOneStep) {
    testing::TempDir dir;
    struct Case {
        const char* name;
        bool oldIsFolder;
        bool newIsFolder;
    };
    for (const Case& c : {Case{"file over file", false, false}, Case{"folder over folder", true, true},
                          Case{"file over folder", true, false}, Case{"folder over file", false, true},
                          Case{"file into nothing", false, false}}) {
        SCOPED_TRACE(c.name);
        const fs::path destination = dir.path() / c.name / "item";
        const fs::path staged = dir.path() / c.name / ".tmp-item";
        if (std::string(c.name) != "file into nothing") {
            // Writing item/old makes item a folder, while writing item makes it a file.
            dir.write(std::string(c.name) + (c.oldIsFolder ? "/item/old" : "/item"), "old");
        }
        dir.write(std::string(c.name) + (c.newIsFolder ? "/.tmp-item/new" : "/.tmp-item"), "new");
        EXPECT_FALSE(platform::replaceWithStaged(staged, destination));
        EXPECT_EQ(installedBytes(c.newIsFolder ? destination / "new" : destination), "new");
        EXPECT_FALSE(fs::exists(staged));
    }
}

// Where the file system cannot exchange, the old folder steps aside for the new one and goes; a free name is found
// beside a leftover of an earlier try, and when the new one cannot take its place the old one comes back.
TEST(StagedReplaceTest, MovingAsideReplacesAFolderOrPutsTheOldOneBack) {
    testing::TempDir dir;
    dir.write("item/old", "old");
    dir.write(".tmp-item/new", "new");
    // The leftover occupies number 0, so the old folder has to step aside under number 1.
    // Afterwards number 1 is gone and the leftover is untouched.
    dir.write("item.replaced-0/left", "left over");
    EXPECT_FALSE(platform::replaceByMovingAside(dir.path() / ".tmp-item", dir.path() / "item"));
    EXPECT_EQ(installedBytes(dir.path() / "item" / "new"), "new");
    EXPECT_FALSE(fs::exists(dir.path() / "item" / "old"));
    EXPECT_FALSE(fs::exists(dir.path() / ".tmp-item"));
    EXPECT_FALSE(fs::exists(dir.path() / "item.replaced-1"));
    EXPECT_EQ(installedBytes(dir.path() / "item.replaced-0" / "left"), "left over");

    // With nothing staged the call returns an error. The item must still hold what the first call
    // placed there, and no folder under number 1 may stay behind.
    EXPECT_TRUE(platform::replaceByMovingAside(dir.path() / "missing", dir.path() / "item"));
    EXPECT_EQ(installedBytes(dir.path() / "item" / "new"), "new");
    EXPECT_FALSE(fs::exists(dir.path() / "item.replaced-1"));
}

TEST(StagedReplaceTest, AFailedReplaceKeepsTheOldItem) {
    testing::TempDir dir;
    const fs::path destination = dir.write("item", "old");
    // A result that tests true is an error here, the reverse of a success flag.
    EXPECT_TRUE(platform::replaceWithStaged(dir.path() / "missing", destination));
    EXPECT_EQ(installedBytes(destination), "old");
}

// The order of the members matters: the engine comes last, so it is built when the data folder
// already points into the temporary folder, and it is destroyed before the variable and the folder
// go.
class InstallBannerTest : public ::testing::Test {
protected:
    InstallBannerTest() : script(ScriptedZentaris::reset()) {}
    static ZentarisEngineSetup setup() {
        ZentarisEngineSetup scripted;
        scripted.library = &ScriptedZentaris::library();
        scripted.loadCatalogAtStart = false;
        return scripted;
    }
    // Waits for the banner to leave its "Installing" state; "Installed" does not match that
    // prefix. On a timeout the banner of that moment is returned, so the caller's comparison fails
    // with its text. Call it after the install was started, as an older banner would end the wait
    // at once.
    QString finalBanner() {
        testing::waitFor([&] { return !engine.statusBanner().startsWith("Installing"); }, 10);
        return engine.statusBanner();
    }
    ScriptedZentaris& script;
    testing::TempDir dir;
    testing::ScopedEnv data{"XDG_DATA_HOME", dir.path().string()};
    ZentarisEngine engine{setup()};
};

TEST_F(InstallBannerTest, OpeningACoreOrAnEngineInstallsItAndSaysSo) {
    // An error in the probe answer does not undo the install: the file stays and the answer is
    // appended to the banner.
    script.probeJson = R"({"error":"not a libretro core"})";
    const fs::path core = dir.write("Downloads/notacore.so", "text");
    engine.openFile(QString::fromStdString(core.string()), 8, false, false);
    // Read without waiting, so the banner has to be set before openFile returns.
    EXPECT_EQ(engine.statusBanner(), "Installing core notacore.so…");
    EXPECT_EQ(finalBanner(), R"(Installed dynamic core notacore.so · {"error":"not a libretro core"})");
    EXPECT_TRUE(fs::exists(dir.path() / "Zentaris" / "Cores" / "notacore.so"));

    // The upper-case ending checks that the file is still taken for an engine and keeps its
    // spelling.
    const fs::path program = dir.write("Downloads/Fake.APPIMAGE", "#!/bin/sh\n");
    engine.openFile(QString::fromStdString(program.string()), 8, false, false);
    EXPECT_EQ(engine.statusBanner(), "Installing native engine Fake.APPIMAGE…");
    EXPECT_EQ(finalBanner(), "Installed native engine Fake.APPIMAGE into Tolvane.");
    EXPECT_TRUE(fs::exists(dir.path() / "Zentaris" / "Engines" / "Fake.APPIMAGE"));
    EXPECT_EQ(engine.openGeneration(), 0u) << "installs are no open requests";
}

TEST_F(InstallBannerTest, AFailedInstallNamesItsKind) {
    engine.installLibretroCore(QString::fromStdString((dir.path() / "missing_libretro.so").string()));
    EXPECT_TRUE(finalBanner().startsWith("Could not install core: ")) << engine.statusBanner().toStdString();
    // The banner still shows the core's failure here. The wait works because starting the next
    // install replaces that text immediately.
    engine.installEngineBundle(QString::fromStdString((dir.path() / "Missing.AppImage").string()));
    EXPECT_TRUE(finalBanner().startsWith("Could not install engine: ")) << engine.statusBanner().toStdString();
}

}  // namespace
}  // namespace tolvane::app::emulation
