// Imported Windows installers and scripts started by the store through a launcher that hands on to Debian's Wine
// with the bottle as its prefix, on a virtual X server: what each writes into the bottle, and a failing installer's
// banner.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QTest>

#include "app/store/TolvaneStore.h"
#include "tests/app/crossover/RealWineSupport.h"
#include "tests/app/store/RecordedLaunches.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using importer::ImportedGame;
using importer::ImportedGameKind;

// A setup program that writes C:\setup-marker.txt, or ends with status 3 when built with FAIL defined.
constexpr char kSetupSource[] = R"(#include <windows.h>
int main(void) {
#ifdef FAIL
    return 3;
#else
    HANDLE f = CreateFileA("C:\\setup-marker.txt", GENERIC_WRITE, 0, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0);
    if (f == INVALID_HANDLE_VALUE) return 2;
    DWORD written = 0;
    WriteFile(f, "installed", 9, &written, 0);
    CloseHandle(f);
    return 0;
#endif
}
)";

// A package of one file, installed into "Program Files (x86)/Tiny Game".
constexpr char kPackageSource[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name="Tiny Game" Language="1033" Version="1.0.0" Manufacturer="Tolvane Tests"
           UpgradeCode="6A3F1C2E-1B7D-4E5A-9C3B-2D4E5F6A7B8C">
    <Package InstallerVersion="200" Compressed="yes" InstallScope="perMachine"/>
    <Media Id="1" Cabinet="game.cab" EmbedCab="yes"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFilesFolder">
        <Directory Id="INSTALLDIR" Name="Tiny Game">
          <Component Id="Readme" Guid="1F2E3D4C-5B6A-4978-8A9B-0C1D2E3F4A5B">
            <File Id="Readme" Name="installed-by-msi.txt" Source="readme.txt" KeyPath="yes"/>
          </Component>
        </Directory>
      </Directory>
    </Directory>
    <Feature Id="Main" Level="1"><ComponentRef Id="Readme"/></Feature>
  </Product>
</Wix>
)";

// Runs Windows setup programs, a package and a batch script through the store with a real Wine and
// checks the files they leave behind. The test first builds its inputs with the cross compiler and
// wixl, then starts a virtual display, writes the launcher script and creates the prefix, and only
// then makes the store. The launches share that one prefix and run one after another, each waited
// for to its end, so a result file is read only when its writer has finished.
class ImportedWineTest : public testing::RecordedLaunches {
protected:
    // Commands run inside src, which is why the callers name sources without a folder and send
    // results to places such as ../Good/setup.exe.
    bool build(const std::vector<std::string>& command) {
        return tolvane::testing::runTool(command, folder.path() / "src") == 0;
    }

    // Starts the game and waits until its process has ended and the store has taken its end.
    void launchToEnd(TolvaneStore& s, ImportedGameKind kind, const std::string& title, const fs::path& target) {
        ImportedGame game;
        game.kind = kind;
        game.title = title;
        game.targetPath = target.string();
        s.launchImportedGame(game);
        // A refused launch leaves no active executable, and the wait below would then succeed at
        // once. This check rules that out and shows the banner as the reason. When it fails it
        // ends only this helper, not the calling test.
        ASSERT_TRUE(s.activeDirectExecutable().has_value()) << s.bannerNotice().toStdString();
        // The wait keeps the event loop turning, which the store needs to hear of the process's
        // end. The limit is four minutes for each launch.
        QTRY_VERIFY_WITH_TIMEOUT(!s.activeDirectExecutable().has_value(), 240000);
    }
};

TEST_F(ImportedWineTest, InstallersAndScriptsRunInTheBottleAndAFailingSetupSaysSo) {
    using testing::onPath;
    if (!onPath("wine") || !onPath("x86_64-w64-mingw32-gcc") || !onPath("Xvfb") || !onPath("wixl")) {
        TOLVANE_SKIP_MISSING("wine, gcc-mingw-w64-x86-64, xvfb or wixl");
    }
    // The two setup programs share the name setup.exe, so the good and the failing build need
    // folders of their own.
    for (const char* made : {"src", "Good", "Bad", "Package"}) {
        fs::create_directories(folder.path() / made);
    }
    folder.write("src/setup.c", kSetupSource);
    folder.write("src/game.wxs", kPackageSource);
    folder.write("src/readme.txt", "Tiny Game\n");
    ASSERT_TRUE(build({"x86_64-w64-mingw32-gcc", "-O1", "-o", "../Good/setup.exe", "setup.c"}));
    ASSERT_TRUE(build({"x86_64-w64-mingw32-gcc", "-O1", "-DFAIL", "-o", "../Bad/setup.exe", "setup.c"}));
    ASSERT_TRUE(build({"wixl", "-o", "../Package/game.msi", "game.wxs"}));
    // %~dp0 stands for the script's own folder, so the result lands beside run.bat whatever folder
    // it is started in. No blank stands before the redirection because echo would write it: the
    // file has to hold exactly "ran" and a line end.
    const fs::path script = folder.write("Script/run.bat", "@echo off\r\necho ran> \"%~dp0bat-ran.txt\"\r\n");

    const testing::VirtualDisplay display(folder.path());
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    // The chosen bottle "Games" is the prefix; the launcher stands where CrossOver's Wine would.
    const fs::path prefix = folder.path() / "bottles/Games";
    fs::create_directories(prefix.parent_path());
    // The script exports these itself, so they win over whatever the store passes. PATH leaves out
    // cx/bin, so the launcher finds the system's wine and does not call itself. The empty override
    // for mscoree and mshtml keeps Wine from offering to install Mono and Gecko.
    const std::string wineEnvironment = "export WINEPREFIX='" + prefix.string() + "' DISPLAY='" + display.name() +
                                        "' HOME='" + folder.path().string() +
                                        "' PATH=/usr/bin:/bin WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='\n";
    // With exec the shell is replaced by Wine, so the exit status the store sees is Wine's own.
    hostedWine = folder.write("cx/bin/wine", "#!/bin/sh\n" + wineEnvironment + "exec wine \"$@\"\n");
    ::chmod(hostedWine.c_str(), 0755);
    // Creating the prefix is slow, so it is done here under its own limit of 300 seconds and does
    // not eat into the time allowed for the first launch.
    ASSERT_EQ(testing::runToEnd(hostedWine.string(), {"wineboot", "-i"}, {}, 300s), 0);
    realPrograms = true;
    TolvaneStore& s = make();

    launchToEnd(s, ImportedGameKind::windowsInstaller, "Good Setup", folder.path() / "Good/setup.exe");
    EXPECT_EQ(tolvane::testing::readFile(prefix / "drive_c/setup-marker.txt"), "installed");
    // Only the failure text is ruled out; another notice may stand in the banner.
    EXPECT_FALSE(s.bannerNotice().contains(QStringLiteral("exited with status")));

    launchToEnd(s, ImportedGameKind::windowsInstaller, "Bad Setup", folder.path() / "Bad/setup.exe");
    // Status 3 comes from the build with FAIL defined. It differs from the 2 that setup returns
    // when it cannot create its file, so the banner also shows which way the program ended.
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Bad Setup exited with status 3. Open Diagnostics for Wine logs."));

    // The package is a 32-bit one, so in a 64-bit prefix its ProgramFilesFolder is "Program Files
    // (x86)". The text comes from readme.txt, installed under the name the package gives it.
    launchToEnd(s, ImportedGameKind::windowsInstaller, "Tiny Game", folder.path() / "Package/game.msi");
    EXPECT_EQ(tolvane::testing::readFile(prefix / "drive_c/Program Files (x86)/Tiny Game/installed-by-msi.txt"),
              "Tiny Game\n");

    launchToEnd(s, ImportedGameKind::windowsGame, "Script", script);
    EXPECT_EQ(tolvane::testing::readFile(folder.path() / "Script/bat-ran.txt"), "ran\r\n");

    // This goes through the launcher so that WINEPREFIX names the test's own prefix and not the
    // user's. The status is not checked.
    testing::runToEnd(hostedWine.string(), {"wineserver", "-k"}, {}, 30s);
}

}  // namespace
}  // namespace tolvane::app
