#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "app/library/SteamGame.h"

namespace tolvane::app::whisky {

// One Whisky bottle as the tool lists it.
struct Bottle {
    QString name;  // exactly as listed; every command that targets the bottle takes it
    QString path;  // the bottle's folder

    const QString& id() const { return path; }
    friend bool operator==(const Bottle&, const Bottle&) = default;
};

std::size_t qHash(const Bottle& bottle, std::size_t seed = 0) noexcept;

// How a run of the tool ended: its combined output and its exit status.
struct ToolRun {
    QString output;
    int exitStatus = 0;

    bool succeeded() const { return exitStatus == 0; }
    // Whether a run that starts a program got it started: the bottles tool ends with kProgramNotStarted
    // (WineBottleRules.h) when it did not, and with the program's own status otherwise.
    bool programStarted() const;
    // The last line of the output that holds more than spaces (where the tool and wine say what went wrong), or
    // "" when there is none.
    QString lastLine() const;
    friend bool operator==(const ToolRun&, const ToolRun&) = default;
};

// Why a run that starts a program failed, in words for the user: the tool's last line (a bottle without Steam, a
// program that is not there, wine that could not start); none for a program that started, whatever status it
// ended with: a game that ran and then exited with an error has not failed to launch.
std::optional<QString> failureOf(const std::optional<ToolRun>& run);

// The activity log's line for a program that started and ended with a status that is not 0, such as
// "Tool ended with status 3."; none for any other run.
std::optional<QString> endedWithStatusLine(const QString& title, const std::optional<ToolRun>& run);

// A run that starts a game or program, its output written into the launch log as it comes. The log is made fresh
// as the run starts, so the frame log MangoHud writes during the run is known as this run's. What the program
// writes once the tool has ended (a host program wine handed on, a game its launcher left behind) goes on into the
// log: a pipe would be closed by then, and the write would end the program. `run` is given the log to write into,
// or none when the log cannot be made.
std::optional<ToolRun> keepingLaunchLog(
    const std::filesystem::path& log,
    const std::function<std::optional<ToolRun>(const std::optional<std::filesystem::path>& output)>& run);

// The driver of the Whisky application's command-line tool: each call starts the tool with an argument list,
// reads its combined output while it runs and turns the listing commands' tables into bottles and games. Calls
// block until the tool ends (or its time limit runs out), so they belong on background threads. A tool that
// cannot start, runs out of time or prints bytes that are not UTF-8 gives an absent result, and the listings are
// then empty; the runs that start programs give the tool's exit status with its output.
class Whisky {
public:
    // Where the Whisky application installs its tool. Whisky exists on macOS only; elsewhere our own bottles tool
    // (WineBottlesPlaces.h) takes its place where the system's wine is installed.
    static constexpr const char* kDefaultToolPath = "/Applications/Whisky.app/Contents/Resources/WhiskyCmd";
    static constexpr double kListingTimeLimitSeconds = 10;

    explicit Whisky(QString toolPath = QString::fromLatin1(kDefaultToolPath));

    // The driver of the tool the preference names (for systems where Whisky lives elsewhere, or a stand-in
    // tool), else of the tool at the default place: Whisky's on a Mac; elsewhere the bottles tool when wine is on
    // the search path, and no tool at all without it.
    static Whisky configured();

    const QString& toolPath() const { return toolPath_; }

    // Runs the tool with exactly these arguments. Past `timeLimitSeconds` the tool is asked to terminate and the
    // result is absent; without a limit the call waits for the tool to end. The application's quit asks the tool to
    // terminate too (it ends its own work, a bottle being made included, before it exits) and holds the quit until it
    // has; once the quit has begun, the tool is not started.
    std::optional<ToolRun> runToEnd(const QStringList& arguments,
                                    std::optional<double> timeLimitSeconds = std::nullopt) const;
    // The same run's output alone, whatever the exit status.
    std::optional<QString> run(const QStringList& arguments,
                               std::optional<double> timeLimitSeconds = std::nullopt) const;

    // "list": the bottles in the tool's order.
    std::vector<Bottle> bottles() const;

    // "games <bottle>": the Steam games of a bottle in the tool's order.
    std::vector<SteamGame> games(const QString& bottleName) const;

    // "run <bottle> <executable> <arguments...>"; the executable text is passed on untouched. The status is wine's,
    // or the tool's own when it could not start wine (no such bottle). This and `launch` return when the program
    // they started ends: the quit leaves them running, as it leaves the game. Given an `output` file, the tool and
    // what it starts write there (appended) rather than into a pipe, and the run's output is read back from it. A
    // stop asked through `stop` asks the tool to end, which ends what this run started and nothing else (no program
    // of the same name elsewhere); the run then returns as the tool ends.
    std::optional<ToolRun> run(const QString& bottleName, const QString& executable, const QStringList& arguments,
                               const std::optional<std::filesystem::path>& output = std::nullopt,
                               std::stop_token stop = {}) const;

    // "launch <appID> --bottle <bottle>"; fails at once when the bottle holds no Steam.
    std::optional<ToolRun> launch(std::uint32_t appID, const QString& bottleName,
                                  const std::optional<std::filesystem::path>& output = std::nullopt) const;

    // Whether Steam for Windows is installed in the bottle; starts no process.
    static bool steamInstalled(const Bottle& bottle);

private:
    enum class AtQuit { endTool, leaveRunning };

    std::optional<ToolRun> runTool(const QStringList& arguments, std::optional<double> timeLimitSeconds, AtQuit atQuit,
                                   const std::optional<std::filesystem::path>& output = std::nullopt,
                                   std::stop_token stop = {}) const;

    QString toolPath_;
};

}  // namespace tolvane::app::whisky
