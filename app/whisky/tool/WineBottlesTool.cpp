// tolvane-wine-bottles: Whisky's command-line tool where Whisky does not exist. Its bottles are Wine prefixes
// under the bottles folder, run by the system's wine, and it answers the commands and prints the tables the
// Whisky driver reads:
//   list                              the bottles: | Name | Windows Version | Path |
//   games <bottle>                    the Steam games of the bottle's own Steam: | App ID | Name | Install Folder |
//   run <bottle> <executable> [args]  wine in the bottle, the executable as given (a Windows or a host path);
//                                     a termination of the tool ends what the run started, and only that
//   launch <appid> --bottle <bottle>  the bottle's Steam with -applaunch
// "run" and "launch" end with the program's status, or kProgramNotStarted when they could not start it.
//   create <name>                     a new bottle made by wineboot
// Without wine on the search path it prints nothing and fails, so the application finds no engine.

#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/bottlesteam/BottleSteamLibrary.h"
#include "app/paths/CrossOverLayout.h"
#include "app/platform/process/ChildProcesses.h"
#include "app/platform/process/Executable.h"
#include "app/whisky/WineBottleRules.h"
#include "app/whisky/WineBottlesPlaces.h"
#include "core/paths/DriveCPath.h"
#include "core/text/DecimalNumber.h"

namespace {

namespace fs = std::filesystem;
using namespace tolvane::app;
using Environment = std::map<std::string, std::string>;

constexpr int kUsageError = 64;
constexpr int kNoWine = 69;
constexpr int kFailed = 1;
using whisky::kProgramNotStarted;

// How often a wait for a program looks whether the tool was asked to end: the application's quit waits for it.
constexpr std::chrono::milliseconds kSignalPoll{20};

// How long a program the tool was asked to end has to end on its own before it is killed.
constexpr std::chrono::seconds kProgramEndGrace{5};

// The signal that asked the tool to end what it runs, or 0.
volatile std::sig_atomic_t endAsked = 0;

extern "C" void askToEnd(int signal) { endAsked = signal; }

// A termination, an interrupt or a hang-up ends what the tool runs before the tool itself.
void endWhatRunsWhenAsked() {
    struct sigaction action {};
    action.sa_handler = askToEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

// A bottle half made by wineboot is of no use, and its server and services would go on without anyone waiting for
// them: a signal or the end of the program that asked for the bottle (the application quitting) ends the making
// instead of the tool alone.
void endTheMakingWithOurCaller() {
    const pid_t caller = ::getppid();
    endWhatRunsWhenAsked();
#if defined(__linux__)
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
    if (::getppid() != caller) endAsked = SIGTERM;
}

// What a program the tool was asked to end gets: a wineboot is of no use half-way and is killed outright; a
// Windows program is asked to end first, as a stop of the game asks it, and killed only when it does not.
enum class Ending { kill, askFirst };

// Runs a program with our standard output and error to its end; its exit status, or none when it cannot start.
// When the tool is asked to end meanwhile, the program's process group is ended and 128 + the signal returned.
std::optional<int> runToEnd(const fs::path& program, const std::vector<std::string>& arguments, Environment environment,
                            Ending ending = Ending::kill) {
    std::cout.flush();
    auto& children = platform::ChildProcesses::shared();
    platform::SpawnRequest request(program.string(), arguments, std::move(environment), STDOUT_FILENO);
    request.errorDescriptor = STDERR_FILENO;
    const platform::SpawnResult child = children.spawn(request);
    if (!child.started()) {
        std::cerr << "Could not start " << program.string() << ": " << child.error << "\n";
        return std::nullopt;
    }
    while (true) {
        if (const std::optional<int> status = children.waitForExit(child.pid, kSignalPoll)) {
            return *status;
        }
        if (const int signal = endAsked; signal != 0) {
            // Each child leads a session of its own, so its process group holds what it started but did not detach
            // (a Windows program's own children included) and nothing of another run or another bottle.
            if (ending == Ending::askFirst) {
                ::kill(-child.pid, SIGTERM);
                if (children.waitForExit(child.pid, kProgramEndGrace)) return 128 + signal;
            }
            ::kill(-child.pid, SIGKILL);
            children.waitForExit(child.pid, std::chrono::seconds(10));
            return 128 + signal;
        }
    }
}

fs::path serverOf(const fs::path& wine) { return wine.parent_path() / "wineserver"; }

// Ends every Wine process of the prefix and its server, and takes away the folder when this run made it.
void takeAwayTheMaking(const fs::path& wine, const fs::path& prefix, const Environment& environment, bool madeFolder) {
    // The interrupt alone: the server then ends every process of the prefix and itself at once. Its default
    // ending waits most of a second before it kills, and a server killed outright leaves the prefix's services
    // running without it.
    if (platform::isExecutableFile(serverOf(wine))) runToEnd(serverOf(wine), {"-k2"}, environment);
    std::error_code error;
    if (madeFolder) fs::remove_all(prefix, error);
}

int abandonTheMaking(const fs::path& wine, const fs::path& prefix, const Environment& environment, bool madeFolder) {
    const int signal = endAsked;
    endAsked = 0;  // the ending itself runs to its end
    takeAwayTheMaking(wine, prefix, environment, madeFolder);
    std::cerr << "The making of " << prefix.string() << " was ended.\n";
    return 128 + signal;
}

Environment inPrefix(const fs::path& prefix) {
    Environment environment = platform::ownEnvironment();
    environment["WINEPREFIX"] = prefix.string();
    return environment;
}

// A program started in the bottle gets the bottle's settings (the HUD's and the graphics switches') as a program
// of a CrossOver bottle does; its prefix stays the bottle's whatever they say.
Environment withBottleSettings(const fs::path& prefix) {
    Environment environment = platform::ownEnvironment();
    for (auto& [name, value] : whisky::bottleVariables(prefix)) environment[name] = std::move(value);
    environment["WINEPREFIX"] = prefix.string();
    return environment;
}

std::optional<fs::path> bottleOrComplain(const fs::path& bottlesFolder, const std::string& name) {
    auto folder = whisky::wineBottleFolder(bottlesFolder, name);
    if (!folder) std::cerr << "No bottle named \"" << name << "\" in " << bottlesFolder.string() << "\n";
    return folder;
}

int list(const fs::path& bottlesFolder) {
    std::cout << whisky::bottlesTable(whisky::wineBottles(bottlesFolder));
    return 0;
}

int games(const fs::path& bottlesFolder, const std::string& name) {
    const auto prefix = bottleOrComplain(bottlesFolder, name);
    if (!prefix) return kFailed;
    std::cout << whisky::tableLine({"App ID", "Name", "Install Folder"}) << "|---|---|---|\n";
    // Only the bottle's own Steam: no shared library and no other bottle.
    for (const SteamGame& game : bottlesteam::steamGames({*prefix, {}, {}})) {
        if (game.installState != tolvane::steam::InstallState::Installed) continue;
        std::cout << whisky::tableLine({std::to_string(game.appID), whisky::tableCell(game.name.toStdString()),
                                        whisky::tableCell(game.installDir.toStdString())});
    }
    return 0;
}

// Whether the program wine is asked to start is there: a path of drive C looked up as Windows does, a path of this
// system as it is. A name wine finds on its own search path (a program of the prefix's Windows) is left to wine.
bool programIsThere(const fs::path& prefix, const std::string& executable) {
    const bool onDriveC = executable.size() >= 3 && (executable[0] == 'C' || executable[0] == 'c') &&
                          executable[1] == ':' && (executable[2] == '\\' || executable[2] == '/');
    std::error_code error;
    if (onDriveC) {
        const auto found = tolvane::paths::resolveInDriveC(prefix / "drive_c", std::string_view(executable).substr(3));
        return found && fs::is_regular_file(*found, error);
    }
    if (executable.starts_with('/')) return fs::is_regular_file(executable, error);
    return true;
}

// Wine in the bottle with the bottle's settings; kProgramNotStarted when wine itself cannot start.
int runInBottle(const fs::path& wine, const std::vector<std::string>& arguments, const fs::path& prefix,
                Ending ending = Ending::kill) {
    return runToEnd(wine, arguments, withBottleSettings(prefix), ending).value_or(kProgramNotStarted);
}

int run(const fs::path& wine, const fs::path& bottlesFolder, const std::vector<std::string>& arguments) {
    const auto prefix = bottleOrComplain(bottlesFolder, arguments[0]);
    if (!prefix) return kProgramNotStarted;
    if (!programIsThere(*prefix, arguments[1])) {
        std::cerr << "No program \"" << arguments[1] << "\" in the bottle \"" << arguments[0] << "\"\n";
        return kProgramNotStarted;
    }
    // The stop of the program the application started ends this run: the program, and no namesake elsewhere.
    endWhatRunsWhenAsked();
    return runInBottle(wine, {arguments.begin() + 1, arguments.end()}, *prefix, Ending::askFirst);
}

int launch(const fs::path& wine, const fs::path& bottlesFolder, const std::string& appIDText, const std::string& name) {
    const auto appID = tolvane::text::parseDecimal<std::uint32_t>(appIDText);
    if (!appID) {
        std::cerr << "Not a Steam application id: " << appIDText << "\n";
        return kProgramNotStarted;
    }
    const auto prefix = bottleOrComplain(bottlesFolder, name);
    if (!prefix) return kProgramNotStarted;
    const auto steam =
        tolvane::paths::resolveInDriveC(*prefix / "drive_c", CrossOverEngine::layout::kSteamExecutableInDriveC);
    if (!steam || !fs::is_regular_file(*steam)) {
        std::cerr << "Steam is not installed in \"" << name << "\"\n";
        return kProgramNotStarted;
    }
    return runInBottle(wine, {steam->string(), "-applaunch", std::to_string(*appID)}, *prefix);
}

int create(const fs::path& wine, const fs::path& bottlesFolder, const std::string& name) {
    if (!whisky::isBottleName(name)) {
        std::cerr << "Not a bottle name: \"" << name << "\"\n";
        return kUsageError;
    }
    const fs::path prefix = bottlesFolder / name;
    if (whisky::isWinePrefix(prefix)) {
        std::cout << "Bottle \"" << name << "\" already exists.\n";
        return 0;
    }
    std::error_code error;
    const bool madeFolder = fs::create_directories(prefix, error);
    if (error) {
        std::cerr << "Could not make " << prefix.string() << ": " << error.message() << "\n";
        return kFailed;
    }
    Environment environment = inPrefix(prefix);
    environment["WINEDEBUG"] = "-all";
    // No offer to download Mono or Gecko: a bottle is made without asking anything.
    environment["WINEDLLOVERRIDES"] = "mscoree,mshtml=";
    endTheMakingWithOurCaller();
    const int status = endAsked != 0 ? 0 : runToEnd(wine, {"wineboot", "-u"}, environment).value_or(kFailed);
    if (endAsked != 0) return abandonTheMaking(wine, prefix, environment, madeFolder);
    // A half-made prefix is no bottle: what this run made goes, so a later create starts afresh.
    if (status != 0) {
        takeAwayTheMaking(wine, prefix, environment, madeFolder);
        std::cerr << "wineboot failed in " << prefix.string() << " (status " << status << ")\n";
        return status;
    }
    // The registry reaches the disk when the prefix's server ends; until then the folder is no bottle yet.
    if (platform::isExecutableFile(serverOf(wine))) runToEnd(serverOf(wine), {"-w"}, environment);
    if (endAsked != 0) return abandonTheMaking(wine, prefix, environment, madeFolder);
    if (!whisky::isWinePrefix(prefix)) {
        takeAwayTheMaking(wine, prefix, environment, madeFolder);
        std::cerr << "wineboot made no prefix in " << prefix.string() << "\n";
        return kFailed;
    }
    if (!whisky::writeFreshBottleConfig(prefix)) {
        std::cerr << "Could not write " << whisky::bottleConfigOf(prefix).string() << "\n";
    }
    std::cout << "Created bottle \"" << name << "\".\n";
    return 0;
}

int usage() {
    std::cerr << "usage: tolvane-wine-bottles list | games <bottle> | run <bottle> <executable> [arguments...] |"
                 " launch <appid> --bottle <bottle> | create <name>\n";
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    const char* searchPath = std::getenv("PATH");
    const std::optional<fs::path> wine = whisky::wineOnSearchPath(searchPath != nullptr ? searchPath : "");
    if (!wine) return kNoWine;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) return usage();
    fs::path bottlesFolder;
    try {
        bottlesFolder = whisky::wineBottlesFolder();
    } catch (const std::runtime_error& error) {
        std::cerr << error.what() << "\n";
        return kFailed;
    }
    const std::string& command = arguments[0];
    const std::size_t count = arguments.size();
    if (command == "list" && count == 1) return list(bottlesFolder);
    if (command == "games" && count == 2) return games(bottlesFolder, arguments[1]);
    if (command == "run" && count >= 3) return run(*wine, bottlesFolder, {arguments.begin() + 1, arguments.end()});
    if (command == "launch" && count == 4 && arguments[2] == "--bottle") {
        return launch(*wine, bottlesFolder, arguments[1], arguments[3]);
    }
    if (command == "create" && count == 2) return create(*wine, bottlesFolder, arguments[1]);
    return usage();
}
