/*
 * Runs a command-line bottles tool as a child process and turns what it prints into bottles, games
 * and run results. The calls that start it meet in runTool: runToEnd and the run that returns text
 * end the tool when the application quits, while launch and the run that starts a program leave it
 * going. The listings pass the output through tableRows and drop rows without the cells they need.
 * failureOf and endedWithStatusLine read a finished ToolRun, separating a program that never
 * started from one that started and ended badly.
 */
#include "app/whisky/Whisky.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QHashFunctions>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stop_token>

#include "app/platform/process/OutputFile.h"
#include "app/platform/process/ProcessTable.h"
#include "app/settings/Defaults.h"
#include "app/text/QtText.h"
#include "app/threads/Quitting.h"
#include "app/whisky/WhiskyTable.h"
#include "app/whisky/WineBottleRules.h"
#include "app/whisky/WineBottlesPlaces.h"
#include "core/paths/DriveCPath.h"
#include "core/text/DecimalNumber.h"
#include "core/text/PlatformWording.h"
#include "core/text/Utf8.h"

namespace tolvane::app::whisky {
namespace {

// The longest single wait in runTool's loop, so a stop, a deadline or a quit is noticed within
// about a tenth of a second even while the tool prints nothing.
constexpr int kPollMilliseconds = 100;
constexpr int kReaperWaitMilliseconds = 500;
// How long a tool asked to end a run has to end it (the tool gives the program a few seconds of its own) before the
// tool itself is killed.
constexpr std::chrono::seconds kStoppedRunBound{30};

QString fromCell(const std::string& cell) {
    return QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
}

// What was appended to `file` past its first `start` bytes.
QByteArray writtenPast(const std::filesystem::path& file, std::uintmax_t start) {
    // Binary mode keeps `start` a plain byte offset: with 120 and a file of 200 bytes, the last 80
    // come back. A file that cannot be opened gives an empty array.
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(start));
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// QProcess uses no shell, so the tilde has to be expanded here. "~/Bottles" keeps its slash
// through mid(1); a form such as "~name/x" is returned as it is.
QString expandTilde(const QString& path) {
    if (path == QLatin1String("~")) return QDir::homePath();
    if (path.startsWith(QLatin1String("~/"))) return QDir::homePath() + path.mid(1);
    return path;
}

}  // namespace

// Hashes the same two fields that operator== compares, so equal bottles get equal hashes.
std::size_t qHash(const Bottle& bottle, std::size_t seed) noexcept {
    return qHashMulti(seed, bottle.name, bottle.path);
}

Whisky::Whisky(QString toolPath) : toolPath_(std::move(toolPath)) {}

Whisky Whisky::configured() {
    const std::optional<QString> configured = Defaults::read(prefs::kWhiskyToolPath);
    if (configured && !configured->trimmed().isEmpty()) return Whisky(expandTilde(configured->trimmed()));
#if defined(__APPLE__)
    return Whisky();
#else
    // Our bottles tool stands in for Whisky's over the system's wine; without wine there is no tool to drive, as
    // on a Mac without Whisky.
    const char* searchPath = std::getenv("PATH");
    // An empty path makes every start fail in runTool, so runs are absent and listings empty
    // without a special case elsewhere.
    if (!wineOnSearchPath(searchPath != nullptr ? searchPath : "")) return Whisky(QString());
    return Whisky(wineBottlesTool());
#endif
}

// Searched from the end because a final newline leaves an empty last piece: "a\nerror: x\n" splits
// into three and gives "error: x".
QString ToolRun::lastLine() const {
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (!line->trimmed().isEmpty()) return line->trimmed();
    }
    return {};
}

bool ToolRun::programStarted() const { return exitStatus != kProgramNotStarted; }

std::optional<QString> failureOf(const std::optional<ToolRun>& run) {
    if (!run) return QStringLiteral("the Wine bottles tool could not be run");
    if (run->programStarted()) return std::nullopt;
    const QString line = run->lastLine();
    if (!line.isEmpty()) return line;
    return QStringLiteral("the Wine bottles tool started nothing");
}

// A run that started nothing is left to failureOf, so one run never yields both messages.
std::optional<QString> endedWithStatusLine(const QString& title, const std::optional<ToolRun>& run) {
    if (!run || !run->programStarted() || run->succeeded()) return std::nullopt;
    return title + QStringLiteral(" ended with status ") +
           QString::fromStdString(text::formatInteger(run->exitStatus)) + QLatin1Char('.');
}

std::optional<ToolRun> keepingLaunchLog(
    const std::filesystem::path& log,
    const std::function<std::optional<ToolRun>(const std::optional<std::filesystem::path>& output)>& run) {
    // Made before `run` is called, so a runTool given this path measures its starting length on
    // the fresh file.
    const bool made = platform::OutputFile::createFresh(log) != nullptr;
    return run(made ? std::optional<std::filesystem::path>(log) : std::nullopt);
}

std::optional<QString> Whisky::run(const QStringList& arguments, std::optional<double> timeLimitSeconds) const {
    std::optional<ToolRun> ended = runToEnd(arguments, timeLimitSeconds);
    if (!ended) return std::nullopt;
    return std::move(ended->output);
}

std::optional<ToolRun> Whisky::runToEnd(const QStringList& arguments, std::optional<double> timeLimitSeconds) const {
    return runTool(arguments, timeLimitSeconds, AtQuit::endTool);
}

// Starts the tool and loops in short waits until it exits, checking in turn for a requested stop,
// the end of that stop's grace time, the deadline and the quit. Deadline and quit give an absent
// result; a requested stop still returns output and status.
std::optional<ToolRun> Whisky::runTool(const QStringList& arguments, std::optional<double> timeLimitSeconds,
                                       AtQuit atQuit, const std::optional<std::filesystem::path>& outputFile,
                                       std::stop_token stop) const {
    // Declared before `process`, so it is released only after the process object is gone.
    std::optional<QuitHolding> holding;
    if (atQuit == AtQuit::endTool) {
        if (isQuitting()) return std::nullopt;
        holding.emplace(QuitHold::bottlesTool);
    }
    QProcess process;
    process.setProgram(toolPath_);
    process.setArguments(arguments);
    // Error text joins the normal output, which lets lastLine find it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    std::uintmax_t outputStart = 0;
    if (outputFile) {
        std::error_code error;
        // The tool appends, so only bytes past the present length belong to this run.
        outputStart = std::filesystem::file_size(*outputFile, error);
        if (error) outputStart = 0;
        process.setStandardOutputFile(QString::fromStdString(outputFile->string()), QIODevice::Append);
    }
    process.start();
    if (!process.waitForStarted(-1)) return std::nullopt;
    // Asked at once, on the thread that begins the quit, so the tool ends its work while the quit's other steps run.
    std::optional<std::stop_callback<std::function<void()>>> endAtQuit;
    if (atQuit == AtQuit::endTool) {
        // If the token is already stopped, the callback runs inside emplace, so a quit that began
        // after the check above still reaches the tool.
        endAtQuit.emplace(quitToken(), [pid = process.processId()] { platform::sendTermination(pid); });
    }

    QDeadlineTimer deadline(QDeadlineTimer::Forever);
    if (timeLimitSeconds) {
        // A limit of 2.5 becomes 2500 ms; a negative one counts as zero and expires at once.
        deadline = QDeadlineTimer(std::chrono::milliseconds(std::llround(std::max(0.0, *timeLimitSeconds) * 1000)));
    }
    // The output is drained while the tool runs, so a tool that writes more than a pipe holds never stalls.
    QByteArray output;
    std::optional<QDeadlineTimer> stopping;
    while (process.state() != QProcess::NotRunning) {
        // Asked here, where the tool is known not to be reaped yet: the request reaches no other process.
        if (!stopping && stop.stop_requested()) {
            process.terminate();
            stopping.emplace(std::chrono::milliseconds(kStoppedRunBound));
        }
        // Unlike the deadline and quit exits, this one breaks out of the loop, so the output
        // gathered so far is still returned.
        if (stopping && stopping->hasExpired()) {
            process.kill();
            process.waitForFinished(kReaperWaitMilliseconds);
            break;
        }
        // Returning destroys `process`, and QProcess kills a child that is still running then, so
        // a tool that ignores the request does not outlive the call.
        if (deadline.hasExpired()) {
            process.terminate();
            process.waitForFinished(kReaperWaitMilliseconds);
            return std::nullopt;
        }
        if (atQuit == AtQuit::endTool && isQuitting()) {
            // The tool ends its own work on a termination before it exits.
            process.terminate();
            process.waitForFinished(static_cast<int>(quitHoldBound(QuitHold::bottlesTool).count()));
            return std::nullopt;
        }
        // With 30 ms left the wait is 30, with 5000 left it is 100. The lower bound of 1 keeps the
        // loop from spinning as the deadline runs out.
        const qint64 left = deadline.isForever() ? kPollMilliseconds : deadline.remainingTime();
        const int wait = static_cast<int>(std::clamp<qint64>(left, 1, kPollMilliseconds));
        if (outputFile) {
            // Output goes straight to the file, so there is no pipe to drain and only the exit is
            // awaited.
            process.waitForFinished(wait);
            continue;
        }
        process.waitForReadyRead(wait);
        output += process.readAll();
    }
    // The tool is reaped: its number may soon name another process.
    endAtQuit.reset();
    // Picks up what reached the pipe after the loop's last read, or the whole of this run's part
    // of the file.
    output += outputFile ? writtenPast(*outputFile, outputStart) : process.readAll();
    const std::string_view bytes(output.constData(), static_cast<std::size_t>(output.size()));
    // Checked before the conversion, since fromUtf8 would quietly replace bad bytes.
    if (!text::isValidUtf8(bytes)) return std::nullopt;
    // A tool ended by a signal has no status of its own: it failed.
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 128;
    return ToolRun{QString::fromUtf8(output), status};
}

std::vector<Bottle> Whisky::bottles() const {
    const std::optional<QString> output = run({QStringLiteral("list")}, kListingTimeLimitSeconds);
    if (!output) return {};
    std::vector<Bottle> bottles;
    for (const auto& cells : tableRows(output->toStdString())) {
        // The size test must come first, as cells 0 and 2 are read without further checks. A first
        // cell of "Name" is taken as the table's heading.
        if (cells.size() < 3 || cells[0].empty() || cells[0] == "Name") continue;
        bottles.push_back({fromCell(cells[0]), expandTilde(fromCell(cells[2]))});
    }
    return bottles;
}

std::vector<SteamGame> Whisky::games(const QString& bottleName) const {
    const std::optional<QString> output = run({QStringLiteral("games"), bottleName}, kListingTimeLimitSeconds);
    if (!output) return {};
    std::vector<SteamGame> games;
    for (const auto& cells : tableRows(output->toStdString())) {
        if (cells.size() < 2) continue;
        // A row whose first cell is not a number, such as a heading, drops out here, so it needs
        // no name test.
        const std::optional<std::uint32_t> appID = text::parseDecimal<std::uint32_t>(cells[0]);
        if (!appID) continue;
        SteamGame game;
        game.appID = *appID;
        game.name = fromCell(cells[1]);
        game.installDir = cells.size() > 2 ? fromCell(cells[2]) : QString();
        game.installState = steam::InstallState::Installed;
        game.sourceEngine = qtText(text::platformWording("Whisky"));
        games.push_back(std::move(game));
    }
    return games;
}

std::optional<ToolRun> Whisky::run(const QString& bottleName, const QString& executable, const QStringList& arguments,
                                   const std::optional<std::filesystem::path>& output, std::stop_token stop) const {
    // Each argument stays a separate list item, so a path with spaces needs no quoting. There is
    // no time limit because the program may run for hours.
    return runTool(QStringList{QStringLiteral("run"), bottleName, executable} + arguments, std::nullopt,
                   AtQuit::leaveRunning, output, std::move(stop));
}

std::optional<ToolRun> Whisky::launch(std::uint32_t appID, const QString& bottleName,
                                      const std::optional<std::filesystem::path>& output) const {
    // App 620 in bottle Main becomes "launch 620 --bottle Main". No stop token is passed, so a
    // caller cannot end this run early.
    return runTool({QStringLiteral("launch"), QString::fromStdString(text::formatInteger(appID)),
                    QStringLiteral("--bottle"), bottleName},
                   std::nullopt, AtQuit::leaveRunning, output);
}

bool Whisky::steamInstalled(const Bottle& bottle) {
    // Windows names ignore case; the host's file system may not.
    const std::filesystem::path driveC = std::filesystem::path(bottle.path.toStdString()) / "drive_c";
    const auto steam = paths::resolveInDriveC(driveC, "Program Files (x86)/Steam/Steam.exe");
    std::error_code error;
    // An unresolved path or a failed lookup counts as not installed; the error_code overload
    // reports the failure without throwing.
    return steam && std::filesystem::exists(*steam, error);
}

}  // namespace tolvane::app::whisky
