#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/launchers/PCLauncherEntry.h"

// The PC store launchers besides Steam: where each is installed (natively or in a CrossOver bottle) and opening
// it the best way there is, or its vendor's download page.
namespace tolvane::app::PCLauncherHub {

// The ten launchers, always in this order.
const std::vector<PCLauncherEntry>& allLaunchers();

// One status per launcher, in table order. Native candidates are looked up with "~" as `home`; bottles are the
// visible folders of `bottlesFolder`, `preferredBottle` first and the others in the order a file browser shows
// them; the first bottle holding one of a launcher's executables (in its order, Windows letter case ignored)
// wins. Never fails: what cannot be read is not there.
std::vector<PCLauncherStatus> scanInstalledLaunchers(const std::vector<PCLauncherEntry>& launchers,
                                                     const std::filesystem::path& home,
                                                     const std::filesystem::path& bottlesFolder,
                                                     const std::string& preferredBottle);

// The same for the user's home, CrossOver's bottles folder and the chosen bottle.
std::vector<PCLauncherStatus> scanInstalledLaunchers();

// A program to start detached, with exactly this environment.
struct ProgramStart {
    QString program;
    QStringList arguments;
    QString workingDirectory;
    std::map<std::string, std::string> environment;
};

// What opening needs of the rest of the application and the desktop.
struct Actions {
    std::function<void()> openSteam;                 // the application model's Steam start
    std::function<void(const QString&)> note;        // one line into the activity log
    std::function<void(const QUrl&)> openUrl;        // the default browser
    std::function<void(const ProgramStart&)> start;  // a detached child; failures are ignored

    // `openSteam` and `note` from the application model; the desktop's browser and process start.
    static Actions system(std::function<void()> openSteam, std::function<void(const QString&)> note);
};

// The facts of CrossOver that decide how a launcher opens.
struct CrossOverFacts {
    bool steamInChosenBottle = false;  // Steam's executable exists in the chosen bottle
    bool crossOverInstalled = false;   // CrossOver's Wine launcher exists
    std::filesystem::path hostedWine;
    std::filesystem::path bottlesFolder;
    std::map<std::string, std::string> launchEnvironment;  // the allow-listed environment of Wine launches

    static CrossOverFacts current();
};

// Steam through the application model when Steam is in the chosen bottle; else a launcher found in a bottle
// through CrossOver's Wine (when CrossOver is installed), with the launch environment plus WINEPREFIX and
// CX_BOTTLE of that bottle; else the native application; else the vendor's download page. Logs what it did.
void openOrDownload(const PCLauncherStatus& status, const CrossOverFacts& crossOver, const Actions& actions);

}  // namespace tolvane::app::PCLauncherHub
