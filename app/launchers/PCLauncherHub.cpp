/*
 * Holds the table of PC store launchers, finds which of them are installed, and opens one or its
 * download page. A scan lists the bottles once, then tries each entry's native paths and its paths
 * inside the bottles, giving one status per entry in the entries' order. Opening takes such a
 * status together with facts about CrossOver and reaches the outside through the given actions, so
 * its choice can be tested without starting a program.
 */
#include "app/launchers/PCLauncherHub.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>

#include "app/crossover/Bottles.h"
#include "app/crossover/RuntimeHost.h"
#include "core/patchers/SettingsBackups.h"
#include "core/paths/DriveCPath.h"

namespace tolvane::app::PCLauncherHub {
namespace {

namespace fs = std::filesystem;

PCLauncherEntry row(const char* id, const char* name, const char* subtitle, const char* symbol, const char* download,
                    QStringList native, QStringList inBottle, bool prefersSteam = false) {
    return {id, name, subtitle, symbol, download, std::move(native), std::move(inBottle), prefersSteam};
}

#if defined(__APPLE__)
QStringList nativeApp(const char* bundle) {
    // The shared folder comes before the user's own, and the scan stops at the first that exists.
    return {QStringLiteral("/Applications/%1.app").arg(bundle), QStringLiteral("~/Applications/%1.app").arg(bundle)};
}
#endif

std::vector<PCLauncherEntry> makeTable() {
#if defined(__APPLE__)
    const QStringList steam = nativeApp("Steam"), epic = nativeApp("Epic Games Launcher"),
                      battlenet = nativeApp("Battle.net"), ea = nativeApp("EA app"), gog = nativeApp("GOG Galaxy"),
                      heroic = nativeApp("Heroic"), itch = nativeApp("itch");
#else
    // The launchers with a native Linux build, as their packages install them.
    const QStringList steam = {"/usr/games/steam", "/usr/bin/steam", "~/.local/share/Steam/steam.sh"};
    const QStringList heroic = {"/usr/bin/heroic", "/opt/Heroic/heroic"};
    const QStringList itch = {"~/.itch/itch", "/usr/bin/itch"};
    // Without candidates the scan finds no native path for these launchers, so here they can be
    // found in a bottle only.
    const QStringList epic, battlenet, ea, gog;
#endif
    return {
        row("steam", "Steam", "Valve Store & Proton/CrossOver Library", "gamecontroller.fill",
            "https://store.steampowered.com/about/", steam,
            {"Program Files (x86)/Steam/steam.exe", "Program Files/Steam/steam.exe"}, true),
        row("epic", "Epic Games", "Epic Games Store & Unreal Titles", "bolt.shield.fill",
            "https://store.epicgames.com/download", epic,
            {"Program Files (x86)/Epic Games/Launcher/Portal/Binaries/Win64/EpicGamesLauncher.exe",
             "Program Files (x86)/Epic Games/Launcher/Portal/Binaries/Win32/EpicGamesLauncher.exe",
             "Program Files/Epic Games/Launcher/Portal/Binaries/Win64/EpicGamesLauncher.exe"}),
        row("battlenet", "Battle.net", "Blizzard & Activision Games", "flame.fill",
            "https://download.battle.net/desktop", battlenet,
            {"Program Files (x86)/Battle.net/Battle.net Launcher.exe", "Program Files (x86)/Battle.net/Battle.net.exe",
             "Program Files/Battle.net/Battle.net.exe"}),
        row("ea", "EA app", "Electronic Arts & EA Play Library", "e.circle.fill", "https://www.ea.com/ea-app", ea,
            {"Program Files/Electronic Arts/EA Desktop/EA Desktop/EADesktop.exe",
             "Program Files (x86)/Electronic Arts/EA Desktop/EA Desktop/EADesktop.exe",
             "Program Files (x86)/Origin/Origin.exe"}),
        row("ubisoft", "Ubisoft Connect", "Ubisoft Store & Classics", "arrow.triangle.2.circlepath.circle.fill",
            "https://ubisoftconnect.com/", {},
            {"Program Files (x86)/Ubisoft/Ubisoft Game Launcher/UbisoftConnect.exe",
             "Program Files/Ubisoft/Ubisoft Game Launcher/UbisoftConnect.exe"}),
        row("gog", "GOG GALAXY", "DRM-Free PC Storefront", "sparkles", "https://www.gog.com/galaxy", gog,
            {"Program Files (x86)/GOG Galaxy/GalaxyClient.exe", "Program Files/GOG Galaxy/GalaxyClient.exe"}),
        row("rockstar", "Rockstar Games", "Rockstar Games Launcher & GTAV / RDR2", "star.square.fill",
            "https://socialclub.rockstargames.com/rockstar-games-launcher", {},
            {"Program Files/Rockstar Games/Launcher/Launcher.exe",
             "Program Files (x86)/Rockstar Games/Launcher/Launcher.exe"}),
        row("heroic", "Heroic Games", "Open-Source Epic, GOG & Amazon Runner", "shield.lefthalf.filled",
            "https://heroicgameslauncher.com/downloads", heroic, {}),
        row("itch", "itch.io", "Independent Creators & Game Jams", "square.grid.2x2.fill", "https://itch.io/app", itch,
            {"Program Files/itch/itch.exe"}),
        row("amazon", "Amazon Games", "Prime Gaming PC Library", "shippingbox.fill", "https://gaming.amazon.com/home",
            {},
            {"users/crossover/AppData/Local/Amazon Games/App/Amazon Games.exe",
             "Program Files/Amazon Games/App/Amazon Games.exe"}),
    };
}

QString expandHome(const QString& path, const fs::path& home) {
    if (path == QLatin1String("~")) return QString::fromStdString(home.string());
    // `mid(1)` drops the tilde and keeps the slash: with the home "/home/me", "~/.itch/itch"
    // becomes "/home/me/.itch/itch". A form such as "~other/x" is returned unchanged.
    if (path.startsWith(QLatin1String("~/"))) return QString::fromStdString(home.string()) + path.mid(1);
    return path;
}

struct Bottle {
    std::string name;
    fs::path folder;
};

// Lists the bottle folders, the preferred one first and the others as `naturalCompare` orders
// them. A folder that cannot be opened gives an empty list, and an error midway ends the loop with
// the bottles found so far.
std::vector<Bottle> orderedBottles(const fs::path& bottlesFolder, const std::string& preferred) {
    std::vector<Bottle> bottles;
    std::error_code error;
    for (fs::directory_iterator it(bottlesFolder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The type check has its own error code, so an entry whose type cannot be read is skipped;
        // writing to `error` would end the whole loop.
        std::error_code typeError;
        // Hidden names and plain files are not bottles, but a link to a folder is one, since
        // `is_directory` follows links.
        if (name.starts_with('.') || !it->is_directory(typeError) || typeError) continue;
        bottles.push_back({name, it->path()});
    }
    std::ranges::stable_sort(bottles, [&](const Bottle& a, const Bottle& b) {
        // When just one of the two is the preferred bottle, it goes first whatever the names are.
        // If no folder has the preferred name, this test does not apply and the names alone
        // decide.
        if ((a.name == preferred) != (b.name == preferred)) return a.name == preferred;
        return patchers::naturalCompare(a.name, b.name) < 0;
    });
    return bottles;
}

// Bottles are the outer loop, so a less preferred path in an earlier bottle beats the best path in
// a later one. Both fields are set together at the first hit and stay empty without one, which
// keeps the status's rule that they are present together.
void findInBottles(PCLauncherStatus& status, const std::vector<Bottle>& bottles) {
    for (const Bottle& bottle : bottles) {
        for (const QString& relative : status.entry.bottleExeRelativePaths) {
            const auto found = paths::resolveInDriveC(bottle.folder / "drive_c", relative.toStdString());
            if (!found) continue;
            status.bottleExePath = QString::fromStdString(found->string());
            status.bottleName = QString::fromStdString(bottle.name);
            return;
        }
    }
}

// Starts the program detached, so it is not tied to the local QProcess, which is destroyed on
// return, and can outlive this process.
void startDetached(const ProgramStart& start) {
    // Begins empty and not as a copy of this process's environment, so a variable the caller left
    // out or erased is not put back here.
    QProcessEnvironment environment;
    for (const auto& [name, value] : start.environment) {
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    }
    QProcess process;
    process.setProgram(start.program);
    process.setArguments(start.arguments);
    process.setWorkingDirectory(start.workingDirectory);
    process.setProcessEnvironment(environment);
    // With the null device on all three streams, the program neither reads our input nor writes
    // into our output.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.startDetached();
}

}  // namespace

const std::vector<PCLauncherEntry>& allLaunchers() {
    // Built on the first call and kept until the process ends, so the reference handed out stays
    // valid between calls.
    static const std::vector<PCLauncherEntry> table = makeTable();
    return table;
}

std::vector<PCLauncherStatus> scanInstalledLaunchers(const std::vector<PCLauncherEntry>& launchers,
                                                     const fs::path& home, const fs::path& bottlesFolder,
                                                     const std::string& preferredBottle) {
    const std::vector<Bottle> bottles = orderedBottles(bottlesFolder, preferredBottle);
    std::vector<PCLauncherStatus> statuses;
    for (const PCLauncherEntry& entry : launchers) {
        PCLauncherStatus status{entry, std::nullopt, std::nullopt, std::nullopt};
        for (const QString& candidate : entry.nativeAppCandidates) {
            const QString path = expandHome(candidate, home);
            std::error_code error;
            // `symlink_status` examines the link itself, so a candidate that is a symbolic link
            // counts as soon as the link exists. With the error code, a path that cannot be
            // examined is passed over instead of throwing.
            if (fs::exists(fs::symlink_status(path.toStdString(), error))) {
                status.nativeAppPath = path;
                break;
            }
        }
        // The bottles are searched even after a native path was found, because `openOrDownload`
        // prefers the bottle's copy while CrossOver is installed.
        findInBottles(status, bottles);
        statuses.push_back(std::move(status));
    }
    return statuses;
}

std::vector<PCLauncherStatus> scanInstalledLaunchers() {
    return scanInstalledLaunchers(allLaunchers(), QDir::homePath().toStdString(), CrossOverEngine::bottlesFolder(),
                                  CrossOverEngine::discoverBottleName());
}

// Opening Steam and writing notes stay with the caller; pages go to the desktop's handler and
// programs to `startDetached`.
Actions Actions::system(std::function<void()> openSteam, std::function<void(const QString&)> note) {
    return {std::move(openSteam), std::move(note), [](const QUrl& url) { QDesktopServices::openUrl(url); },
            startDetached};
}

// Collects the facts up front, so that an opening decides from one set of answers. Both file
// checks take an error code, and a path that cannot be examined counts as absent.
CrossOverFacts CrossOverFacts::current() {
    CrossOverFacts facts;
    std::error_code error;
    facts.steamInChosenBottle = fs::exists(CrossOverEngine::steamExecutable(), error);
    facts.hostedWine = CrossOverEngine::hostedWine();
    // Reads the field set on the line before, so the two must keep their order: on a still empty
    // path this would be false.
    facts.crossOverInstalled = fs::exists(facts.hostedWine, error);
    facts.bottlesFolder = CrossOverEngine::bottlesFolder();
    facts.launchEnvironment = CrossOverEngine::launchEnvironment();
    return facts;
}

// Tries four ways in turn and stops at the first that fits: the Steam action, the Windows program
// in its bottle, the native application, the download page. The last three leave a note when they
// act; the Steam action gets none from here.
void openOrDownload(const PCLauncherStatus& status, const CrossOverFacts& crossOver, const Actions& actions) {
    const PCLauncherEntry& entry = status.entry;
    // If Steam is not in the chosen bottle, its entry goes on like the others and may still open
    // from another bottle or natively.
    if (entry.prefersCrossOverOpenSteam && crossOver.steamInChosenBottle) {
        actions.openSteam();
        return;
    }
    // Wine has to be there to run the executable, so without CrossOver a launcher found in a
    // bottle falls through to its native application or its download page.
    if (status.bottleExePath && status.bottleName && crossOver.crossOverInstalled) {
        ProgramStart start;
        start.program = QString::fromStdString(crossOver.hostedWine.string());
        start.arguments = {*status.bottleExePath};
        // The program started is Wine and the launcher is its argument, so the directory is taken
        // from the launcher's path, not from Wine's.
        start.workingDirectory = QFileInfo(*status.bottleExePath).absolutePath();
        // Only the allow-listed variables go to Wine, never the whole of our environment.
        start.environment = crossOver.launchEnvironment;
        // Set after the copy so that the bottle found by the scan replaces one the launch
        // environment may name. For a bottle "Games" in "/b" this gives WINEPREFIX "/b/Games" and
        // CX_BOTTLE "Games".
        start.environment["WINEPREFIX"] = (crossOver.bottlesFolder / status.bottleName->toStdString()).string();
        start.environment["CX_BOTTLE"] = status.bottleName->toStdString();
        actions.start(start);
        actions.note("Opening " + entry.name + " in CrossOver (" + *status.bottleName + QString::fromUtf8(")\u2026"));
        return;
    }
    if (status.nativeAppPath) {
        ProgramStart start;
        start.program = *status.nativeAppPath;
        start.workingDirectory = QFileInfo(*status.nativeAppPath).absolutePath();
        start.environment = crossOver.launchEnvironment;
        // A native application does not run inside a bottle, so these two are taken out of its
        // copy; the other variables stay, and the shared facts are unchanged.
        start.environment.erase("CX_BOTTLE");
        start.environment.erase("CX_ROOT");
        actions.start(start);
        actions.note("Opening " + entry.name + QString::fromUtf8("\u2026"));
        return;
    }
    const QUrl page(entry.downloadURLString, QUrl::StrictMode);
    // The check has to come before `openUrl`, which may hand other schemes to whatever program is
    // registered for them. An address that strict parsing rejects, or one that is not https, ends
    // here with nothing opened and no note.
    if (!page.isValid() || page.scheme() != QLatin1String("https")) return;
    actions.openUrl(page);
    actions.note("Opened official download page for " + entry.name +
                 ". Drop the downloaded installer into Tolvane when ready.");
}

}  // namespace tolvane::app::PCLauncherHub
