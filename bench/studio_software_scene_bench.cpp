// What the studio's window costs the processor on a software rasterizer (Mesa's llvmpipe under Xvfb, as a virtual
// machine without a graphics driver has): the scene graph the studio picks there by itself (Qt's software backend,
// which repaints only what changed) beside Qt's OpenGL scene graph, asked for as a user would. Each side is the
// studio's program started afresh in a private home, in turns:
// - the first start (its bottle being made, the "Creating a bottle…" spinner turning): the processor time the
//   process used in its first 15 s (target at most 3 s);
// - a console game running (a CHIP-8 program that moves a sprite every frame, opened with the program): the share
//   of one core the process used from 10 s to 20 s after its start (target at most 40 %);
// - page changes: the studio (this program as a side, no Windows engine found, so no bottle is made) visits every
//   page from the rail in turn, 1.5 s each, once its start has settled: the share of one core the visits used.
// Run it under a display whose OpenGL is a software rasterizer (for example `xvfb-run -a build/bench/...`).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/sections/StudioSection.h"
#include "app/shell/StudioMain.h"
#include "app/store/TolvaneStore.h"
#include "app/webgames/WebGamesStudio.h"
#include "bench/AfterFirstFrame.h"
#include "bench/StudioBenchmarkMain.h"
#include "bench/WallTimeComparison.h"
#include "core/text/DecimalNumber.h"

namespace {

constexpr int kFirstStartSeconds = 15;
constexpr int kGameSettlesSeconds = 10;
constexpr int kGameMeasuredSeconds = 10;
constexpr int kPagesSettleMilliseconds = 5000;
constexpr int kPageMilliseconds = 1500;
// Every page of the rail, then home again.
constexpr int kPagesRoundMilliseconds =
    static_cast<int>(tolvane::app::kAllStudioSections.size() + 1) * kPageMilliseconds;

// The processor time `pid` has used so far, its own threads' (not its children's), in seconds.
std::optional<double> processorSeconds(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return std::nullopt;
    // The fields after the command's closing parenthesis: state is the first, utime the 12th, stime the 13th.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int index = 1; index <= 13 && fields >> field; ++index) {
        if (index >= 12) ticks += static_cast<double>(tolvane::text::parseDecimal<long long>(field).value_or(0));
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The studio started in a fresh private home with `arguments`: on the scene graph it picks for itself when
// `ownPick`, else on OpenGL named in the environment.
QProcessEnvironment studioEnvironment(const QString& home, bool ownPick) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.remove(QStringLiteral("XDG_CACHE_HOME"));
    environment.insert(QStringLiteral("TOLVANE_SKIP_TUTORIAL"), QStringLiteral("1"));
    for (const char* named : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"}) {
        environment.remove(QString::fromLatin1(named));
    }
    if (!ownPick) environment.insert(QStringLiteral("QSG_RHI_BACKEND"), QStringLiteral("opengl"));
    return environment;
}

class StudioRun {
public:
    StudioRun(bool ownPick, const QStringList& arguments) {
        process_.setProcessEnvironment(studioEnvironment(home_.path(), ownPick));
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../app/tolvane-studio")),
                       arguments);
        process_.waitForStarted();
    }
    ~StudioRun() {
        process_.terminate();
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    std::optional<double> processorSecondsNow() const {
        if (process_.state() != QProcess::Running) return std::nullopt;
        return processorSeconds(process_.processId());
    }

private:
    QTemporaryDir home_;
    QProcess process_;
};

std::optional<double> firstStartSeconds(bool ownPick) {
    const StudioRun run(ownPick, {});
    QThread::sleep(kFirstStartSeconds);
    return run.processorSecondsNow();
}

// A CHIP-8 program that draws a sprite, moves it one pixel and draws it again, for ever: every frame changes.
QString writeMovingSprite(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("moving.ch8"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    // I = the sprite; draw it at (V0, V1); V0 += 1; jump back to the draw. The sprite's five rows follow.
    file.write(
        QByteArray::fromHex("a20ad01570011202"
                            "0000"
                            "f0909090f0"));
    return path;
}

std::optional<double> gameCoreShare(bool ownPick, const QString& game) {
    const StudioRun run(ownPick, {game});
    QThread::sleep(kGameSettlesSeconds);
    const std::optional<double> before = run.processorSecondsNow();
    QThread::sleep(kGameMeasuredSeconds);
    const std::optional<double> after = run.processorSecondsNow();
    if (!before || !after) return std::nullopt;
    return (*after - *before) / kGameMeasuredSeconds * 100.0;
}

// The studio as the program starts it, with one more step: once its start has settled it visits every page and
// prints "processor <seconds>", the processor time the visits used, and ends.
int runPageChangesSide(char** argv) {
    using namespace tolvane::app;
    StudioExtension extension = webgames::studioExtension();
    const auto attachWebGames = extension.attach;
    extension.attach = [attachWebGames](TolvaneStore& store, PageModels& pageModels) {
        attachWebGames(store, pageModels);
        tolvane::bench::afterFirstFrame([&store] {
            QTimer::singleShot(kPagesSettleMilliseconds, &store, [&store] {
                const std::optional<double> before = processorSeconds(QCoreApplication::applicationPid());
                int delay = 0;
                for (const StudioSection section : kAllStudioSections) {
                    QTimer::singleShot(delay, &store, [&store, section] { store.setSelectedSection(section); });
                    delay += kPageMilliseconds;
                }
                QTimer::singleShot(delay, &store, [&store] { store.setSelectedSection(StudioSection::home); });
                QTimer::singleShot(kPagesRoundMilliseconds, &store, [before] {
                    const std::optional<double> after = processorSeconds(QCoreApplication::applicationPid());
                    if (before && after) {
                        std::printf("processor %s\n", tolvane::text::fixedNotation(*after - *before, 3).c_str());
                    }
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                });
            });
        });
    };
    // The side's own switch is not a file for the studio to open.
    return runStudio(1, argv, extension);
}

std::optional<double> pageChangesCoreShare(bool ownPick) {
    const QTemporaryDir home;
    QProcess side;
    QProcessEnvironment environment = studioEnvironment(home.path(), ownPick);
    environment.insert(QStringLiteral("TOLVANE_ENGINE_MISSING"), QStringLiteral("1"));
    side.setProcessEnvironment(environment);
    side.setStandardErrorFile(QProcess::nullDevice());
    side.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--side=pages")});
    if (!side.waitForFinished(120000)) {
        side.kill();
        side.waitForFinished();
        return std::nullopt;
    }
    const std::string line = side.readAllStandardOutput().trimmed().toStdString();
    constexpr std::string_view kWord = "processor ";
    if (line.rfind(kWord, 0) != 0) return std::nullopt;
    const std::optional<double> seconds =
        tolvane::text::parseDecimalDouble(std::string_view(line).substr(kWord.size()));
    if (!seconds) return std::nullopt;
    return *seconds / (kPagesRoundMilliseconds / 1000.0) * 100.0;
}

// Rounds of both sides in turns; `measure` answers for one side. Prints the medians with `unit` and the target.
template <typename Measure>
void compareSides(benchmark::State& state, const char* what, const Measure& measure, const char* unit,
                  const std::string& target) {
    tolvane::bench::AlternatingRounds rounds;
    for (auto _ : state) {
        const bool softwareFirst = rounds.oursFirst();
        const std::optional<double> first = measure(softwareFirst);
        const std::optional<double> second = measure(!softwareFirst);
        const std::optional<double>& software = softwareFirst ? first : second;
        const std::optional<double>& openGL = softwareFirst ? second : first;
        if (!software || !openGL) return state.SkipWithError("the studio ended early");
        rounds.add(*software, *openGL);
    }
    state.counters["software"] = rounds.oursMedian();
    state.counters["opengl"] = rounds.theirsMedian();
    std::cout << what << ": the studio's pick (software backend) "
              << tolvane::text::fixedNotation(rounds.oursMedian(), 1) << unit << ", OpenGL scene graph "
              << tolvane::text::fixedNotation(rounds.theirsMedian(), 1) << unit << " (medians of " << state.iterations()
              << " rounds; target " << target << ")" << std::endl;
}

void BM_FirstStartProcessorSeconds(benchmark::State& state) {
    compareSides(state, "first start, processor time in the first 15 s", firstStartSeconds, " s", "at most 3 s");
}

void BM_ConsoleGameCoreShare(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString game = writeMovingSprite(folder);
    if (game.isEmpty()) return state.SkipWithError("the game file could not be written");
    compareSides(
        state, "console game running", [&game](bool ownPick) { return gameCoreShare(ownPick, game); }, " % of a core",
        "at most 40 %");
}

void BM_PageChangesCoreShare(benchmark::State& state) {
    compareSides(state, "every page visited in turn", pageChangesCoreShare, " % of a core", "none; OpenGL for scale");
}

BENCHMARK(BM_FirstStartProcessorSeconds)->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_ConsoleGameCoreShare)->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_PageChangesCoreShare)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--side=pages") return runPageChangesSide(argv);
    return tolvane::bench::runStudioBenchmarks<QCoreApplication>(argc, argv);
}
