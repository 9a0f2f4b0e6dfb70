/*
 * Finds a Windows game engine, then launches, watches and stops games through it, by way of
 * replaceable service functions. Detection and other slow calls run on worker threads with copies
 * of what they need; their results return as closures that run against the model on its own
 * thread. A detection must have set a bottle name before play does anything. From there a
 * CrossOver game is followed by a chain of timer checks, while a Whisky game lasts as long as its
 * blocking tool call. A generation counter, raised by each new watch and each stop, lets checks of
 * an older watch end without effect.
 */
#include "app/engine/AppModel.h"

#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <thread>

#include "app/crossover/SteamBottleChoice.h"
#include "app/engine/EnginePages.h"
#include "app/modelbase/PublishedValue.h"
#include "app/paths/Paths.h"
#include "app/settings/Defaults.h"
#include "app/threads/Background.h"
#include "app/whisky/WineBottlesPlaces.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app {

namespace fs = std::filesystem;

const QString AppModel::kNoEngineMessage = QString::fromStdString(
    text::platformWording("No engine found: install CrossOver or Whisky, and Tolvane will drive it."));
const QString AppModel::kNoWhiskyBottleMessage =
    QString::fromStdString(text::platformWording("Whisky could not give Tolvane a bottle to use."));

namespace {

// A path inside the bottle's Windows file system, handed to the tool as it is; it does not name a
// host file.
const QString kWhiskySteam = QStringLiteral("C:\\Program Files (x86)\\Steam\\Steam.exe");

using Phase = AppModel::Phase;

// Decoded as UTF-8 because the messages contain characters such as “…”, which Latin-1 decoding
// would garble.
Phase working(const char* message) { return {Phase::Kind::working, QString::fromUtf8(message)}; }

// A missing service counts as an engine that is not there.
template <typename Result, typename Function, typename... Arguments>
Result callOr(const Function& function, Result fallback, Arguments&&... arguments) {
    // Calling an empty std::function would throw, so the fallback is returned first. With
    // crossOverInstalled unset, for example, detection reads false and goes on to Whisky.
    if (!function) return fallback;
    return function(std::forward<Arguments>(arguments)...);
}

bool fileExists(const fs::path& path) {
    // With the error_code overload, a path that cannot be examined counts as absent instead of
    // throwing on the worker thread.
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

bool isExecutableFile(const fs::path& path) {
    const QFileInfo info(QString::fromStdString(path.string()));
    // The isFile test matters because directories usually carry the executable bit too.
    return !path.empty() && info.isFile() && info.isExecutable();
}

QString gamesFoundLine(std::size_t count, const QString& where) {
    // `where` brings its own leading space: 1 with an empty `where` gives “Found 1 game.”, 3 with
    // “ in Games” gives “Found 3 games in Games.”
    return QStringLiteral("Found ") + QString::number(count) + QStringLiteral(" game") +
           (count == 1 ? QString() : QStringLiteral("s")) + where + QLatin1Char('.');
}

}  // namespace

AppModel::AppModel(SteamLibrary& library, EngineServices services, HostFacts host, QObject* parent)
    : QObject(parent),
      library_(library),
      services_(std::move(services)),
      host_(std::move(host)),
      download_{SteamInstaller::configuredAddress()},
      shareLibrary_(Defaults::read(prefs::kShareLibrary)),
      crossOverPage_(EnginePages::crossOver()),
      whiskyPage_(EnginePages::whisky()) {
    // A detection changes the phase; the Whisky tool may have come or gone since the last look.
    connect(this, &AppModel::phaseChanged, this, &AppModel::windowsEngineMissingChanged);
    // steamMissingMessage is computed on each read from these four values, so a change in any of
    // them has to announce it. A condition added to that method needs its signal here as well.
    for (const auto changed : {&AppModel::phaseChanged, &AppModel::steamReadyChanged, &AppModel::bottleNameChanged,
                               &AppModel::isCrossOverChanged}) {
        connect(this, changed, this, &AppModel::steamMissingChanged);
    }
}

AppModel::~AppModel() = default;

QString AppModel::phaseName() const {
    switch (phase_.kind) {
    case Phase::Kind::checking: return QStringLiteral("checking");
    case Phase::Kind::working: return QStringLiteral("working");
    case Phase::Kind::ready: return QStringLiteral("ready");
    case Phase::Kind::failed: return QStringLiteral("failed");
    }
    // With no default case above, a compiler can warn about a Kind added without a name; this
    // return covers values outside the enumeration.
    return {};
}

void AppModel::setShareLibrary(bool on) {
    // Stored before the change is published, so a slot that reads the preference already finds the
    // new value.
    Defaults::write(prefs::kShareLibrary, on);
    publishValue(this, shareLibrary_, on, &AppModel::shareLibraryChanged);
}

// ---- Detection --------------------------------------------------------------------------------------------

void AppModel::bootstrap(std::function<void()> done) {
    // Must come before the early return below, or the callback of a caller that joins a running
    // detection would be lost.
    if (done) detectionWaiters_.push_back(std::move(done));
    // One detection at a time: a request while one runs is answered by that one.
    if (detecting_) return;
    detecting_ = true;
    runDetection();
}

void AppModel::runDetection() {
    const QPointer<AppModel> self(this);
    // The choice is remembered on this thread, where the preferences are written.
    const std::optional<std::string> savedWineBottle = whisky::chosenSteamWineBottle();
    // Everything is captured by value: the worker outlives this call and may outlive the model, so
    // it must not read members directly. The guarded pointer is only passed on to the posted
    // closures.
    backgroundPool().start([self, services = services_, timing = timing_, download = download_, savedWineBottle] {
        const auto post = [&self](auto apply) { postToOwner(self, std::move(apply)); };
        const auto phase = [&post](Phase value) { post([value](AppModel& m) { m.setPhase(value); }); };
        const auto note = [&post](QString line) { post([line](AppModel& m) { m.note(line); }); };
        // Every way out of the worker has to call this after posting a ready or failed phase.
        // Without it detecting_ would stay true, and later bootstrap calls would queue for ever.
        const auto finish = [&post] { post([](AppModel& m) { m.finishDetection(); }); };

        const char* missing = std::getenv("TOLVANE_ENGINE_MISSING");
        // The null test comes first because a string_view must not be built from a null pointer.
        // Only the exact value 1 forces the outcome without an engine.
        if (missing != nullptr && std::string_view(missing) == "1") {
            phase({Phase::Kind::failed, kNoEngineMessage});
            return finish();
        }

        // CrossOver is taken only if the Steam executable exists too; otherwise detection falls
        // through to Whisky. The && also skips the lookup of the executable when CrossOver is
        // absent.
        if (callOr(services.crossOverInstalled, false) && fileExists(callOr(services.steamExecutable, fs::path()))) {
            post([](AppModel& m) { m.setIsCrossOver(true); });
            note(QStringLiteral("Using CrossOver bottle “") + callOr(services.discoverBottleName, QString()) +
                 QString::fromStdString(text::platformWording("” with D3DMetal.")));
            const QString bottle = callOr(services.discoverBottleName, QString());
            const bool steam = fileExists(callOr(services.steamExecutable, fs::path()));
            post([bottle, steam](AppModel& m) {
                m.setBottleName(bottle);
                m.setSteamReady(steam);
            });
            phase(working("Reading your games…"));
            std::vector<SteamGame> games = callOr(services.crossOverGames, std::vector<SteamGame>());
            // Counted before the vector is moved into the closure below, as the log line still
            // needs the number.
            const std::size_t count = games.size();
            // Games and phase change in one closure, games first, so a slot on phaseChanged
            // already finds the new library.
            post([games = std::move(games)](AppModel& m) mutable {
                m.library_.setGames(std::move(games));
                m.setPhase({Phase::Kind::ready, {}});
            });
            note(count > 0 ? gamesFoundLine(count, {}) : QStringLiteral("No games found in the shared Steam library."));
            return finish();
        }

        // Clears a CrossOver choice left by an earlier detection, so that play and openSteam take
        // the Whisky road.
        post([](AppModel& m) { m.setIsCrossOver(false); });
        if (!isExecutableFile(callOr(services.whiskyTool, fs::path()))) {
            phase({Phase::Kind::failed, kNoEngineMessage});
            return finish();
        }
        note(QString::fromStdString(text::platformWording("Tolvane Studio starting (Whisky engine).")));
        phase(working("Looking for your bottle…"));
        std::vector<WhiskyBottle> bottles = callOr(services.whiskyBottles, std::vector<WhiskyBottle>());
        if (bottles.empty()) {
            phase(working("Creating a bottle…"));
            // Only the second listing decides; the tool's own answer is not looked at.
            callOr(services.whiskyRun, std::optional<QString>(),
                   QStringList{QStringLiteral("create"), QStringLiteral("Steam")},
                   std::optional<double>(timing.whiskyCreateTimeoutSeconds));
            bottles = callOr(services.whiskyBottles, std::vector<WhiskyBottle>());
            if (bottles.empty()) {
                phase({Phase::Kind::failed, kNoWhiskyBottleMessage});
                return finish();
            }
        }
        // The chooser works with indices, so names must keep the order of bottles: index 1 has to
        // mean bottles[1] in the callback and in the result. The list cannot be empty here,
        // because that case has returned above.
        std::vector<std::string> names;
        for (const WhiskyBottle& listed : bottles) names.push_back(listed.name.toStdString());
        const WhiskyBottle bottle = bottles[wineSteamBottleAmong(names, savedWineBottle, [&](std::size_t index) {
            return callOr(services.whiskySteamInstalled, false, bottles[index]);
        })];
        // The preference is written in the posted closure, not by the worker, to keep such writes
        // on the GUI thread.
        post([name = bottle.name](AppModel& m) {
            Defaults::write(prefs::kSelectedWineBottle, name);
            m.setBottleName(name);
        });
        bool steam = callOr(services.whiskySteamInstalled, false, bottle);
        post([steam](AppModel& m) { m.setSteamReady(steam); });
        if (!steam) {
            phase(working("Installing Steam…"));
            // A false result does not fail the detection: it still goes on to ready, and
            // steamMissingMessage then tells the user about the gap.
            steam = [&] {
                const auto installer = SteamInstaller::ensure(Paths::downloads(), download);
                if (!installer) return false;
                callOr(services.whiskyRunIn, std::optional<QString>(), bottle.name,
                       QString::fromStdString(installer->string()), QStringList{QStringLiteral("/S")});
                // With the default timing this takes up to 90 rounds of 2 seconds, about 3
                // minutes, and occupies the worker throughout. Looking before each sleep means
                // that a finished installation costs no wait.
                for (int round = 0; round < timing.steamPollRounds; ++round) {
                    if (callOr(services.whiskySteamInstalled, false, bottle)) return true;
                    std::this_thread::sleep_for(timing.steamPollInterval);
                }
                // Covers an installation that finishes during the last sleep; with steamPollRounds
                // at 0 it is the only look.
                return callOr(services.whiskySteamInstalled, false, bottle);
            }();
            post([steam](AppModel& m) { m.setSteamReady(steam); });
        }
        phase(working("Reading your games…"));
        std::vector<SteamGame> games = callOr(services.whiskyGames, std::vector<SteamGame>(), bottle.name);
        const std::size_t count = games.size();
        post([games = std::move(games)](AppModel& m) mutable {
            m.library_.setGames(std::move(games));
            m.setPhase({Phase::Kind::ready, {}});
        });
        note(count > 0 ? gamesFoundLine(count, QStringLiteral(" in ") + bottle.name)
                       : QStringLiteral("No Steam games in ") + bottle.name + QStringLiteral(" yet."));
        finish();
    });
}

void AppModel::finishDetection() {
    // Reset before the waiters run, so a waiter that calls bootstrap starts a new detection
    // instead of joining the one that has just ended.
    detecting_ = false;
    std::vector<std::function<void()>> waiters;
    // Swapped out because a waiter may call bootstrap, which appends to detectionWaiters_ and
    // could invalidate the loop's iterators. Such a new callback waits for the new detection.
    waiters.swap(detectionWaiters_);
    for (const auto& waiter : waiters) waiter();
    emit bootstrapFinished();
}

// ---- Play, watch and stop --------------------------------------------------------------------------------

void AppModel::play(const SteamGame& game, const std::vector<std::string>& extraArgs,
                    std::function<void(const catalogue::LaunchPhase&)> onPhase) {
    if (!bottleName_) return;
    note(QStringLiteral("Starting ") + game.name + QLatin1Char('.'));
    // Set before either launch path, because the watch and the tool's completion handler both rely
    // on runningGame_.
    setRunning(game);
    if (isCrossOver_) {
        const auto names = callOr(services_.processNames, std::vector<std::string>(), game);
        if (services_.launchSteamGame) {
            const QPointer<AppModel> self(this);
            services_.launchSteamGame(game, names, extraArgs, std::move(onPhase), [self](const std::string& piece) {
                // The piece is only a reference, so it is copied into a QString before the append
                // is posted to the model.
                const QString text = QString::fromStdString(piece);
                postToOwner(self, [text](AppModel& m) { m.appendOutput(text); });
            });
        }
        watchCrossOverGame(game);
        return;
    }
    const QString bottle = *bottleName_;
    emit runningGameSeen(game.appID);
    // The tool call blocks until the game ends, so it runs on the wait pool and does not hold a
    // background thread for a whole play session.
    inBackground(
        gameWaitPool(), this,
        [launch = services_.whiskyLaunch, appID = game.appID, bottle] {
            return callOr(launch, std::optional<whisky::ToolRun>(), appID, bottle);
        },
        [appID = game.appID, title = game.name](AppModel& m, const std::optional<whisky::ToolRun>& ended) {
            // Logged before the failure is judged, so that slots on launchFailed already find the
            // tool's output in the log.
            if (ended && !ended->output.isEmpty()) m.appendOutput(ended->output);
            // A game the user stopped has not failed, whatever the tool's status.
            const bool stillRunning = m.runningGame_ && m.runningGame_->appID == appID;
            if (const std::optional<QString> failure = whisky::failureOf(ended); failure && stillRunning) {
                // Emitted while runningGame_ still names the game; endRunning then clears it and
                // emits runningEnded with false.
                emit m.launchFailed(appID, title, *failure);
                return m.endRunning(false);
            }
            const std::optional<QString> endLine = whisky::endedWithStatusLine(title, ended);
            if (endLine && stillRunning) m.note(*endLine);
            // The tool returns when the game it started has ended.
            m.endRunning(true);
        });
}

void AppModel::watchCrossOverGame(const SteamGame& game) {
    // A new number retires the previous watch: its pending timers hold a copy of the old one, say
    // 4, and return once the counter reads 5.
    const std::uint64_t watch = ++watchGeneration_;
    std::vector<std::string> names = callOr(services_.processNames, std::vector<std::string>(), game);
    std::erase_if(names, [](const std::string& name) { return name.empty(); });
    if (names.empty()) {
        // Without a name there is nothing to look for, so the game stays shown as running for the
        // pause, 60 seconds by default, and is then let go as never seen.
        QTimer::singleShot(timing_.unnamedGamePause, this, [this, watch] {
            if (watch == watchGeneration_) endRunning(false);
        });
        return;
    }
    scheduleWatchCheck(watch, 0, std::move(names), false);
}

// A game that has been seen is followed for as long as it runs; one never seen is given up after a while.
void AppModel::scheduleWatchCheck(std::uint64_t watch, int check, std::vector<std::string> names, bool seen) {
    QTimer::singleShot(timing_.watchInterval, this, [this, watch, check, names = std::move(names), seen]() mutable {
        // The number is compared here and again when the lookup answers, because a stop or a new
        // watch can come in between.
        if (watch != watchGeneration_) return;
        inBackground(
            this, [isAnyRunning = services_.isAnyRunning, names] { return callOr(isAnyRunning, false, names); },
            [watch, check, names, seen](AppModel& m, bool runningNow) mutable {
                if (watch != m.watchGeneration_) return;
                if (runningNow) {
                    // Only the first sighting is announced, since the checks that follow carry
                    // `seen` as true.
                    if (!seen && m.runningGame_) emit m.runningGameSeen(m.runningGame_->appID);
                    return m.scheduleWatchCheck(watch, check + 1, std::move(names), true);
                }
                // Once the game has been seen, the first check that finds no process ends the
                // watch. Otherwise it lasts until giveUpCheck: by default check 0 comes after 5
                // seconds and check 18 after about 95, plus the time of the lookups.
                if (seen || check >= m.timing_.giveUpCheck) return m.endRunning(seen);
                m.scheduleWatchCheck(watch, check + 1, std::move(names), false);
            });
    });
}

void AppModel::stop(const std::optional<SteamGame>& game, std::function<void(bool ended)> done) {
    // Copied before runningGame_ is cleared below, so the lookup and the log line still know which
    // game was meant.
    const std::optional<SteamGame> target = game ? game : runningGame_;
    // Retires the pending watch; otherwise one of its later checks could end a game that was set
    // running after this stop.
    ++watchGeneration_;
    setRunning(std::nullopt);
    // Reading every process's command line takes longer than a frame on a busy machine.
    inBackground(
        this, [stopGame = services_.stopGame, target] { return callOr(stopGame, false, target); },
        [target, done = std::move(done)](AppModel& m, bool ended) {
            if (ended) {
                m.note(QStringLiteral("Stopped ") + (target ? target->name : QStringLiteral("the running game")) +
                       QLatin1Char('.'));
            } else {
                m.note(QStringLiteral("No active process matched ") +
                       (target ? target->name : QStringLiteral("the game")) + QLatin1Char('.'));
            }
            if (done) done(ended);
        });
}

void AppModel::openSteam() {
    if (isCrossOver_) {
        note(QStringLiteral("Opening Steam quietly in the CrossOver bottle."));
        // The sync before Steam starts walks the process table.
        if (services_.openSteam) backgroundPool().start(services_.openSteam);
        return;
    }
    if (!bottleName_) return;
    note(QStringLiteral("Opening Steam in ") + *bottleName_ + QLatin1Char('.'));
    // The tool returns when Steam ends.
    gameWaitPool().start([runIn = services_.whiskyRunIn, bottle = *bottleName_] {
        callOr(runIn, std::optional<QString>(), bottle, kWhiskySteam, QStringList{QStringLiteral("-silent")});
    });
}

void AppModel::showBottleFolder() {
    if (isCrossOver_) {
        if (services_.revealFolder) services_.revealFolder(callOr(services_.bottleFolder, fs::path()));
        return;
    }
    if (!bottleName_) return;
    inBackground(
        this,
        [list = services_.whiskyBottles, name = *bottleName_]() -> std::optional<fs::path> {
            // Only the bottle's name is kept, so its path is looked up afresh. If no listed bottle
            // has that name any more, no folder is opened.
            for (const WhiskyBottle& bottle : callOr(list, std::vector<WhiskyBottle>())) {
                if (bottle.name == name) return bottle.path;
            }
            return std::nullopt;
        },
        [](AppModel& m, std::optional<fs::path> folder) {
            if (folder && m.services_.revealFolder) m.services_.revealFolder(*folder);
        });
}

// ---- Activity log and published state --------------------------------------------------------------------

void AppModel::note(const QString& line) {
    log_.note(line);
    emit logChanged();
}

void AppModel::appendOutput(const QString& text) {
    log_.append(text);
    emit logChanged();
}

void AppModel::setPhase(Phase phase) { publishValue(this, phase_, std::move(phase), &AppModel::phaseChanged); }

void AppModel::setBottleName(std::optional<QString> name) {
    publishValue(this, bottleName_, std::move(name), &AppModel::bottleNameChanged);
}

void AppModel::setIsCrossOver(bool isCrossOver) {
    // windowsEngineMissing is derived from isCrossOver_ and not stored, so a change here has to
    // announce it too.
    if (publishValue(this, isCrossOver_, isCrossOver, &AppModel::isCrossOverChanged))
        emit windowsEngineMissingChanged();
}

bool AppModel::windowsEngineMissing() const {
    return !isCrossOver_ && !isExecutableFile(callOr(services_.whiskyTool, fs::path()));
}

QString AppModel::steamMissingMessage() const {
    // While Steam is being installed steamReady_ is already false, but the phase is still working,
    // so the message stays empty until the attempt is over.
    if (isCrossOver_ || phase_.kind != Phase::Kind::ready || !bottleName_ || steamReady_) return {};
    return QStringLiteral("Steam Bottle Needed: Steam is not installed in “") + *bottleName_ + QStringLiteral("”.");
}

void AppModel::setSteamReady(bool ready) { publishValue(this, steamReady_, ready, &AppModel::steamReadyChanged); }

void AppModel::endRunning(bool gameSeen) {
    // Copied because the signal needs the appID after the clearing. Emitting last lets a slot
    // start another game without having it wiped here. With no running game, as after a stop,
    // runningEnded is not emitted.
    const std::optional<SteamGame> game = runningGame_;
    setRunning(std::nullopt);
    if (game) emit runningEnded(game->appID, gameSeen);
}

void AppModel::setRunningName(const std::optional<QString>& name) {
    if (running_ == name) return;
    running_ = name;
    emit runningChanged();
}

void AppModel::setRunning(const std::optional<SteamGame>& game) {
    const std::optional<QString> name = game ? std::optional<QString>(game->name) : std::nullopt;
    // Both parts are compared because setRunningName can change the name alone; setting the same
    // game again must then still restore its name and signal.
    if (running_ == name && runningGame_ == game) return;
    running_ = name;
    runningGame_ = game;
    emit runningChanged();
}

}  // namespace tolvane::app
