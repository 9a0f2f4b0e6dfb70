/*
 * Gathers, in one pass, what is installed on the machine and what Steam recorded there, and
 * returns it as a single result. The steps build on each other: the games found first supply the
 * ids for the cloud states, and the store games must be known before the program list is thinned
 * by them. Where no games source or bottle configuration is found, those fields stay as the result
 * was created, and the scan goes on.
 */
#include "app/store/MachineScan.h"

#include <QCollator>
#include <QFileInfo>

#include <string_view>

#include "app/bottlescan/BottleScanner.h"
#include "app/bottlesteam/BottleSteamLibrary.h"
#include "app/bottlesteam/SteamFolders.h"
#include "app/bottlesteam/SteamRootFacts.h"
#include "app/crossover/Bottles.h"
#include "app/crossover/LaunchTelemetry.h"
#include "app/crossover/SteamBottleChoice.h"
#include "app/crossover/steam/BottleSteamAccount.h"
#include "app/launchers/PCLauncherHub.h"
#include "app/paths/CrossOverLayout.h"
#include "app/platform/process/Executable.h"
#include "app/whisky/Whisky.h"
#include "app/whisky/WineBottlesPlaces.h"
#include "core/host/HostProbe.h"
#include "core/patchers/BottleConfigPatcher.h"
#include "core/stores/ExternalStoreManifests.h"

namespace tolvane::app {

namespace {

namespace cx = CrossOverEngine;

// The virtual machine launcher application, looked for where macOS keeps applications.
const QString kSteamOSLauncherPath = QStringLiteral("/Applications/ZI Dorad Oruvuriv.app");

// The library page lists at most this many standalone programs.
constexpr int kStandaloneProgramLimit = 40;

QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Asked afresh each time: the tool may be installed or removed while the scan runs.
bool whiskyToolIsExecutable(const whisky::Whisky& tool) {
    return platform::isExecutableFile(std::filesystem::path(tool.toolPath().toStdString()));
}

// Needs at least one bottle, because an element is returned in any case. The names are listed in
// the bottles' order, so the chosen index fits both lists. The reference leads into the caller's
// vector and lasts no longer than it.
const whisky::Bottle& steamBottleOf(const std::vector<whisky::Bottle>& bottles) {
    std::vector<std::string> names;
    for (const whisky::Bottle& bottle : bottles) names.push_back(bottle.name.toStdString());
    return bottles[wineSteamBottleAmong(names, whisky::chosenSteamWineBottle(), [&](std::size_t index) {
        return whisky::Whisky::steamInstalled(bottles[index]);
    })];
}

}  // namespace

ScanResult scanMachine(const std::function<model::HostSnapshot()>& hostSnapshot) {
    ScanResult result;
    const std::filesystem::path home = cx::realUserHome();
    const std::filesystem::path bottle = cx::bottleURL();

    const whisky::Whisky whiskyTool = whisky::Whisky::configured();

    // One source supplies the games: the bottle's Steam when its executable exists, else the
    // whisky tool. With neither, the list stays empty.
    if (bottlesteam::existsAt(cx::steamExecutable())) {
        result.games = bottlesteam::steamGames({bottle, home, home / cx::layout::kWhiskyBottlesInHome});
    } else if (whiskyToolIsExecutable(whiskyTool)) {
        // Without CrossOver's Steam the games come from the Steam bottle only, as the detection chose it.
        const std::vector<whisky::Bottle> bottles = whiskyTool.bottles();
        // steamBottleOf() needs a bottle to return, so a tool without any leaves the games empty.
        if (!bottles.empty()) result.games = whiskyTool.games(steamBottleOf(bottles).name);
    }
    result.programs = BottleScanner::findPrograms(kStandaloneProgramLimit);
    for (const std::string& name : cx::availableBottles()) result.cxBottles.append(QString::fromStdString(name));
    // Independent of the branch above: the bottles are listed even when the games came from
    // CrossOver's Steam.
    if (whiskyToolIsExecutable(whiskyTool)) result.whiskyBottles = whiskyTool.bottles();
    result.launchers = PCLauncherHub::scanInstalledLaunchers();

    QCollator collator;
    // Without regard to case `abzu` sorts before `Braid`, where plain byte order would put the
    // capital first.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    result.externalGames = stores::discoverInstalledGames(
        stores::ExternalStoreLocations{home, cx::bottlesFolder()},
        [&collator](std::string_view a, std::string_view b) { return collator.compare(utf8(a), utf8(b)) < 0; });
    // A store's game is listed with its store, not a second time among the bottles' programs.
    result.programs =
        BottleScanner::withoutStoreGames(std::move(result.programs), result.externalGames, cx::bottlesFolder());

    // When no text comes back, both states keep their initial values.
    if (const auto config = bottlesteam::readUtf8(cx::bottleConfigURL())) {
        result.hudState = patchers::BottleConfigPatcher::readHUDState(*config);
        result.gfxState = patchers::BottleConfigPatcher::readGraphicsState(*config);
    }

    // Account and cloud states are read from this one bottle's Steam, the records further down
    // from the set of roots.
    const std::filesystem::path steamRoot = bottlesteam::steamRootInBottle(bottle);
    result.steamAccount = bottlesteam::signedInSteamAccount(steamRoot);
    std::vector<std::uint32_t> appIDs;
    for (const SteamGame& game : result.games) appIDs.push_back(game.appID);
    result.cloudStates = bottlesteam::steamCloudStates(steamRoot, appIDs);

    const bottlesteam::SteamRoots roots = cx::steamRootDirectories();
    result.playtimeRecords = bottlesteam::steamPlaytimeRecords(roots);
    const steam::AppInfoSummaries appInfo = bottlesteam::steamAppInfoNames(roots);
    result.appInfoNames = SteamAppInfo(appInfo.begin(), appInfo.end());
    result.achievements = bottlesteam::steamAchievementProgress(roots);
    result.steamLevel = bottlesteam::steamPlayerLevel(roots);
    result.telemetry = cx::lastRunTelemetry();

    result.vmInstalled = QFileInfo::exists(kSteamOSLauncherPath);
    result.freeGB = host::freeGB(home.string());
    // Supplied by the caller and called once, after the other steps.
    result.host = hostSnapshot();
    return result;
}

}  // namespace tolvane::app
