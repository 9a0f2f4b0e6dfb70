/*
 * Runs a launch's progress as a state machine over stage_, driven by the timer through tick() and
 * by reported launch phases through update(). Both begin methods choose their timings and end in
 * startCountdown(), which marks the countdown active; ticks and phases arriving while it is
 * inactive change nothing. Both drivers meet in markGameReadyAndScheduleMinimize(), which stores
 * the measured duration for the next launch and then moves to minimizing or straight to ready. The
 * texts are computed on demand from the same fields, so these are set before changed() is emitted.
 * Learned durations share one stored object, keyed per launch.
 */
#include "app/launch/LaunchCountdownController.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "app/cinema/StudioWindow.h"
#include "app/settings/Defaults.h"
#include "app/text/QtText.h"
#include "core/json/JsonValue.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::launch {

namespace {

using Kind = LaunchCountdownController::Stage::Kind;
using Stage = LaunchCountdownController::Stage;

// These bounds apply twice: when a measurement is about to be recorded and when a stored one is
// read back, so a stored value outside them is ignored in favour of the estimate.
constexpr int kShortestLearned = 3;
constexpr int kLongestLearned = 150;
constexpr int kMinimizeCountdown = 3;

// Merges several lambdas into one callable by inheriting all their call operators, so std::visit
// picks the handler by the type of the alternative held.
template <typename... Alternatives>
struct Overloaded : Alternatives... {
    using Alternatives::operator()...;
};
template <typename... Alternatives>
Overloaded(Alternatives...) -> Overloaded<Alternatives...>;

QString text(const std::string& value) { return QString::fromStdString(value); }

QString decimal(int value) { return QString::number(value); }

// Whole seconds, halves away from zero.
int roundedSeconds(double seconds) { return static_cast<int>(std::llround(seconds)); }

// All or nothing: a missing store, a value that is not an object, or a single member that is not a
// whole number gives nullopt for the entire map, not just for that member.
std::optional<std::map<std::string, std::int64_t>> storedDurations() {
    const std::optional<json::JsonValue> stored = Defaults::read(prefs::kLearnedLaunchDurations);
    if (!stored) return std::nullopt;
    const json::JsonValue::Object* members = stored->as_object();
    if (members == nullptr) return std::nullopt;
    std::map<std::string, std::int64_t> durations;
    for (const json::JsonMember& member : *members) {
        const std::optional<double> number = member.value.as_number();
        // The limit lies just below 2^53 (about 9.007e15), up to which a double holds whole
        // numbers exactly, so the cast below neither rounds nor overflows. NaN fails the trunc
        // comparison, and infinity fails the limit.
        if (!number || std::trunc(*number) != *number || std::abs(*number) > 9.0e15) return std::nullopt;
        durations.emplace(member.key, static_cast<std::int64_t>(*number));
    }
    return durations;
}

// Timings for a group of games, matched by app ID or by a word in the name. Unused word slots are
// null and must be skipped when matching.
struct Tier {
    std::array<std::uint32_t, 3> appIDs;
    std::array<const char*, 3> words;
    const char* launcher;
    int launcherSeconds;
    int totalSeconds;
    int timeoutSeconds;
};

// Words must be lower case, because they are compared with a lower-cased name. The tiers are tried
// in order and the first match wins.
constexpr Tier kTiers[] = {
    {{1174180, 271590, 12210}, {"red dead", "grand theft auto", nullptr}, "Rockstar Launcher", 16, 40, 120},
    {{1091500, 292030, 1086940}, {"cyberpunk", "witcher", "baldur"}, "Steam & Game Launcher", 10, 26, 95},
};

}  // namespace

namespace {

// The clock's starting point is arbitrary, so only the difference between two readings means
// anything.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LaunchCountdownController::Sources LaunchCountdownController::Sources::system() {
    Sources sources;
    sources.uptime = steadySeconds;
    sources.minimizeWindows = [] {
        // The type is compared after masking, not tested as a flag: dialogs, tool windows and
        // popups also contain the Qt::Window bit, and the equality leaves them out.
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            // The cinema mode's backdrop is an ordinary frameless window: it stays behind the game.
            const bool ordinary =
                (window->type() & Qt::WindowType_Mask) == Qt::Window && !cinema::isOverlayWindow(*window);
            if (window->isVisible() && ordinary && !(window->windowStates() & Qt::WindowFullScreen)) {
                window->showMinimized();
            }
        }
    };
    return sources;
}

LaunchCountdownController::LaunchCountdownController(Sources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {
    // After this uptime can be called without a check, as startCountdown() and tick() do.
    // minimizeWindows may stay empty and is checked where it is used.
    if (!sources_.uptime) sources_.uptime = steadySeconds;
    autoMinimizeEnabled_ = Defaults::read(prefs::kAutoMinimizeOnLaunch);
    timer_.setInterval(sources_.tickInterval);
    connect(&timer_, &QTimer::timeout, this, &LaunchCountdownController::tick);
}

QString LaunchCountdownController::stageName() const {
    switch (stage_.kind) {
    case Kind::idle: return QStringLiteral("idle");
    case Kind::startingLauncher: return QStringLiteral("startingLauncher");
    case Kind::startingGame: return QStringLiteral("startingGame");
    case Kind::stalled: return QStringLiteral("stalled");
    case Kind::minimizing: return QStringLiteral("minimizing");
    case Kind::timedOut: return QStringLiteral("timedOut");
    case Kind::ready: return QStringLiteral("ready");
    }
    return {};
}

void LaunchCountdownController::setAutoMinimizeEnabled(bool enabled) {
    // Written before the equality check, so that choosing the value already in effect still stores
    // it as an explicit choice.
    if (!drawingShots_) Defaults::write(prefs::kAutoMinimizeOnLaunch, enabled);
    if (autoMinimizeEnabled_ == enabled) return;
    autoMinimizeEnabled_ = enabled;
    emit changed();
}

// Derived values ----------------------------------------------------------------------------------------

double LaunchCountdownController::progress() const {
    switch (stage_.kind) {
    case Kind::minimizing:
    case Kind::ready: return 1.0;
    case Kind::idle: return 0.0;
    default: break;
    }
    // Guards the division below. startCountdown() keeps the total at 3 or more, so a started
    // countdown does not get here.
    if (totalEstimatedSeconds_ < 1) return 0.5;
    // Capped below 1.0 so that the bar is full only once the game counts as up: 20 of 40 s gives
    // 0.5, while 40 of 40 s, or anything later, gives 0.95.
    return std::min(0.95, static_cast<double>(elapsedSeconds_) / totalEstimatedSeconds_);
}

// Seconds are padded to two digits and minutes are not: 65 gives "1:05" and 600 gives "10:00".
// Negative input, which remainingSeconds() produces once the estimate is overrun, gives "0:00".
QString LaunchCountdownController::minutesAndSeconds(int seconds) {
    const int whole = std::max(0, seconds);
    return QString::number(whole / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString LaunchCountdownController::formattedRemaining() const { return minutesAndSeconds(remainingSeconds()); }
QString LaunchCountdownController::formattedElapsed() const { return minutesAndSeconds(elapsedSeconds_); }
QString LaunchCountdownController::formattedTotalEstimate() const { return minutesAndSeconds(totalEstimatedSeconds_); }

QString LaunchCountdownController::headlineText() const {
    switch (stage_.kind) {
    case Kind::idle: return {};
    case Kind::startingLauncher:
    case Kind::startingGame:
    case Kind::timedOut: return stage_.text;
    // While stalled, text holds only the title of the window that is waiting, so the sentence is
    // completed here.
    case Kind::stalled: return stage_.text + QStringLiteral(" needs your attention");
    case Kind::minimizing:
        return gameTitle_ + QStringLiteral(" ready — minimizing Tolvane in ") + decimal(stage_.secondsLeft) +
               QLatin1Char('s');
    case Kind::ready: return gameTitle_ + QStringLiteral(" is live");
    }
    return {};
}

QString LaunchCountdownController::subtitleText() const {
    const QString elapsed = minutesAndSeconds(elapsedSeconds_);
    const QString timeout = QStringLiteral(" (timeout at ") + minutesAndSeconds(timeoutSeconds_) + QLatin1Char(')');
    switch (stage_.kind) {
    case Kind::idle: return {};
    case Kind::startingLauncher:
        // Once the estimate is used up, the wording switches from the time left to the time
        // elapsed and adds the time-out, as a countdown stuck at 0:00 would tell the user nothing.
        if (remainingSeconds() > 0) {
            return launcherLabel_ + QStringLiteral(" warmup (~") + decimal(launcherEstimatedSeconds_) +
                   QStringLiteral("s) · Est. total ") + minutesAndSeconds(totalEstimatedSeconds_) +
                   QStringLiteral(" · Elapsed ") + elapsed;
        }
        return launcherLabel_ + QStringLiteral(" taking a few extra seconds · Elapsed ") + elapsed + timeout;
    case Kind::startingGame:
        if (remainingSeconds() > 0) {
            return QStringLiteral("Starting ") + gameTitle_ + QStringLiteral(" · About ") + formattedRemaining() +
                   QStringLiteral(" remaining · Elapsed ") + elapsed;
        }
        return QStringLiteral("Waiting for ") + gameTitle_ + QStringLiteral(" window · Elapsed ") + elapsed + timeout;
    case Kind::stalled: return stage_.hint;
    case Kind::minimizing:
        return QStringLiteral("Focusing ") + gameTitle_ +
               qtText(text::platformWording(" and minimizing Tolvane cleanly to the Dock."));
    case Kind::timedOut:
        return QStringLiteral("Click Focus Game if the window opened behind Tolvane, or Stop to cancel.");
    case Kind::ready:
        return didAutoMinimize_ ? QStringLiteral("Tolvane minimized cleanly — click Stop anytime when finished.")
                                : QStringLiteral("Game running smoothly.");
    }
    return {};
}

QString LaunchCountdownController::compactBadgeText() const {
    if (!isActive_) return {};
    switch (stage_.kind) {
    case Kind::idle:
    case Kind::ready: return {};
    case Kind::startingLauncher:
    case Kind::startingGame:
        return remainingSeconds() >= 1 ? formattedRemaining() + QStringLiteral(" left")
                                       : formattedElapsed() + QStringLiteral(" elapsed");
    case Kind::stalled: return QStringLiteral("Action needed");
    case Kind::minimizing: return QStringLiteral("Minimizing ") + decimal(stage_.secondsLeft) + QLatin1Char('s');
    case Kind::timedOut: return QStringLiteral("Timed out");
    }
    return {};
}

// Estimates -----------------------------------------------------------------------------------------------

LaunchCountdownController::Estimate LaunchCountdownController::calibratedSteamEstimate(std::uint32_t appID,
                                                                                       const QString& gameName,
                                                                                       bool steamAlreadyRunning) {
    // A Steam that still has to start adds 12 s to the launcher and total estimates, but not to
    // the time-out. App 1174180 with Steam closed gets 28, 52 and 120 s; a game in no tier gets
    // 18, 28 and 75 s.
    const int adjustment = steamAlreadyRunning ? 0 : 12;
    const std::string name = gameName.toLower().toStdString();
    for (const Tier& tier : kTiers) {
        const bool byID = std::find(tier.appIDs.begin(), tier.appIDs.end(), appID) != tier.appIDs.end();
        const bool byName = std::any_of(tier.words.begin(), tier.words.end(), [&](const char* word) {
            return word != nullptr && name.find(word) != std::string::npos;
        });
        if (byID || byName) {
            return {QString::fromUtf8(tier.launcher), tier.launcherSeconds + adjustment, tier.totalSeconds + adjustment,
                    tier.timeoutSeconds};
        }
    }
    return {QStringLiteral("Steam"), 6 + adjustment, 16 + adjustment, 75};
}

std::optional<int> LaunchCountdownController::learnedDuration(const QString& key) {
    const auto durations = storedDurations();
    if (!durations) return std::nullopt;
    const auto found = durations->find(key.toStdString());
    // The range is checked on the 64-bit value, before it is narrowed to int below.
    if (found == durations->end() || found->second < kShortestLearned || found->second > kLongestLearned) {
        return std::nullopt;
    }
    return static_cast<int>(found->second);
}

void LaunchCountdownController::recordLearnedDuration(int measuredSeconds, const QString& key) {
    // If the store is missing or unreadable, this starts from an empty map, and the write below
    // then replaces the whole stored value.
    std::map<std::string, std::int64_t> durations = storedDurations().value_or(std::map<std::string, std::int64_t>());
    const std::string name = key.toStdString();
    const auto found = durations.find(name);
    // With 40 s stored and 30 s measured, the result is 0.6 * 30 + 0.4 * 40 = 34 s, so recent
    // launches weigh more without one outlier taking over. The range of the measurement is the
    // caller's to check.
    durations[name] = found == durations.end()
                          ? measuredSeconds
                          : std::llround(0.6 * measuredSeconds + 0.4 * static_cast<double>(found->second));
    json::JsonValue document = json::JsonValue::object();
    for (const auto& [entry, seconds] : durations) document.add(entry, seconds);
    Defaults::write(prefs::kLearnedLaunchDurations, document);
}

// Starting ------------------------------------------------------------------------------------------------

void LaunchCountdownController::beginSteamLaunch(const SteamGame& game, bool steamAlreadyRunning) {
    const QString key = QStringLiteral("steam:") + QString::number(game.appID);
    const Estimate estimate = calibratedSteamEstimate(game.appID, game.name, steamAlreadyRunning);
    // A learned total replaces the estimated one, including its allowance for starting Steam; the
    // launcher time and time-out are then fitted to it below.
    const int total = learnedDuration(key).value_or(estimate.totalSeconds);
    // A Steam countdown never declares the game up by itself: only the launch's running phase does.
    startCountdown(key, game.name, estimate.launcher, std::min(std::max(total - 4, 4), estimate.launcherSeconds), total,
                   std::max(estimate.timeoutSeconds, total + 45), false);
}

// The key uses the lower-cased title, so different spellings of its case share one learned
// duration. The final true makes the countdown itself declare the game ready when the estimate
// runs out, without needing a Running phase.
void LaunchCountdownController::beginDirectLaunch(const QString& title, const QString& launcher, bool isNativeProgram) {
    const QString key = QStringLiteral("direct:") + title.toLower();
    const int total = learnedDuration(key).value_or(isNativeProgram ? 4 : 10);
    startCountdown(key, title, launcher, isNativeProgram ? 1 : 4, total, isNativeProgram ? 20 : 45, true);
}

void LaunchCountdownController::startCountdown(const QString& key, const QString& title, const QString& launcher,
                                               int launcherEstimate, int totalEstimate, int timeout,
                                               bool autoTriggerOnZero) {
    // Restarting the timer gives the new countdown a full interval before its first tick, even if
    // an earlier launch was still counting.
    stopTimer();
    activeKey_ = key;
    gameTitle_ = title;
    launcherLabel_ = launcher;
    launcherEstimatedSeconds_ = std::max(1, launcherEstimate);
    totalEstimatedSeconds_ = std::max(3, totalEstimate);
    // Keeps the time-out at least 15 s beyond the total. A direct launch with a learned total of
    // 40 s asks for 45 s and gets 55 s.
    timeoutSeconds_ = std::max(timeout, totalEstimatedSeconds_ + 15);
    elapsedSeconds_ = 0;
    didAutoMinimize_ = false;
    skipMinimizeForCurrentLaunch_ = false;
    launchStartedUptime_ = sources_.uptime();
    autoTriggerOnZero_ = autoTriggerOnZero;
    isActive_ = true;
    // Assigned directly rather than through setStage(), so listeners get one changed() covering
    // all the fields reset above.
    stage_ = {Kind::startingLauncher, QStringLiteral("Starting ") + launcher + QStringLiteral("…"), {}, 0};
    emit changed();
    timer_.start();
}

void LaunchCountdownController::setStage(Stage stage) {
    // Phases may be reported repeatedly; an identical stage emits nothing.
    if (stage_ == stage) return;
    stage_ = std::move(stage);
    emit changed();
}

// Ticks and reports ---------------------------------------------------------------------------------------

void LaunchCountdownController::tick() {
    if (!isActive_) {
        stopTimer();
        return;
    }
    // In this stage ticks count down the seconds left and elapsed time stands still. From 3 the
    // stage goes to 2, then 1, and the third tick ends it.
    if (stage_.kind == Kind::minimizing) {
        if (stage_.secondsLeft - 1 > 0) {
            setStage({Kind::minimizing, {}, {}, stage_.secondsLeft - 1});
        } else {
            // Set before the stage changes, because the subtitle for ready depends on it when
            // changed() is emitted. The windows are minimised last, once the state is final.
            didAutoMinimize_ = true;
            stopTimer();
            setStage({Kind::ready, {}, {}, 0});
            performWindowMinimize();
        }
        return;
    }
    int elapsed = elapsedSeconds_ + 1;
    if (launchStartedUptime_) {
        const double since = std::max(0.0, sources_.uptime() - *launchStartedUptime_);
        // The clock corrects late ticks, while the plain increment guarantees progress when a tick
        // comes slightly early. After 5 s, a tick at 9.4 s gives 9, and one at 5.98 s gives 6.
        elapsed = std::max(static_cast<int>(std::floor(since)), elapsed);
    }
    elapsedSeconds_ = elapsed;
    emit changed();
    if (stage_.kind == Kind::startingLauncher && elapsedSeconds_ >= launcherEstimatedSeconds_) {
        setStage({Kind::startingGame, QStringLiteral("Starting ") + gameTitle_ + QStringLiteral("…"), {}, 0});
    }
    // Checked before the time-out, and startCountdown() keeps the total below the time-out, so a
    // direct launch becomes ready instead of timing out.
    if (autoTriggerOnZero_ && elapsedSeconds_ >= totalEstimatedSeconds_) {
        markGameReadyAndScheduleMinimize();
        return;
    }
    // A launch that waits for the user never times out.
    if (stage_.kind == Kind::stalled) return;
    if (elapsedSeconds_ >= timeoutSeconds_) {
        // The timer stops but isActive_ stays true, so a game that turns up late can still be
        // reported through update() and become ready.
        stopTimer();
        setStage({Kind::timedOut,
                  QStringLiteral("Launch timed out after ") + minutesAndSeconds(timeoutSeconds_) +
                      QStringLiteral(" — check ") + launcherLabel_ + QStringLiteral(" or retry."),
                  {},
                  0});
    }
}

void LaunchCountdownController::update(const catalogue::LaunchPhase& phase) {
    if (!isActive_) return;
    const auto starting = [this](Kind kind, QString headline) { setStage({kind, std::move(headline), {}, 0}); };
    const auto preparing = [&] {
        starting(Kind::startingLauncher,
                 QStringLiteral("Preparing ") + launcherLabel_ + QStringLiteral(" & calibrated graphics…"));
    };
    // The visit must cover each alternative: a new phase without a handler here does not compile.
    // Idle is ignored on purpose in the sense that it leaves the countdown as it is; cancel() is
    // what ends one.
    std::visit(
        Overloaded{
            [](const catalogue::LaunchPhase::Idle&) {},
            [&](const catalogue::LaunchPhase::Preflight&) { preparing(); },
            [&](const catalogue::LaunchPhase::PatchingSettings&) { preparing(); },
            [&](const catalogue::LaunchPhase::PatchingBottle&) { preparing(); },
            [&](const catalogue::LaunchPhase::BootingSteam&) {
                starting(Kind::startingLauncher, QStringLiteral("Booting Steam inside CrossOver…"));
            },
            [&](const catalogue::LaunchPhase::WaitingSteamReady&) {
                starting(Kind::startingLauncher,
                         QStringLiteral("Waiting for ") + launcherLabel_ + QStringLiteral(" to finish starting…"));
            },
            [&](const catalogue::LaunchPhase::LaunchingGame& p) {
                starting(Kind::startingGame, QStringLiteral("Starting ") + text(p.gameName) + QStringLiteral("…"));
            },
            [&](const catalogue::LaunchPhase::WaitingGameWindow& p) {
                starting(Kind::startingGame,
                         QStringLiteral("Waiting for ") + text(p.gameName) + QStringLiteral(" window…"));
            },
            [&](const catalogue::LaunchPhase::Running&) { markGameReadyAndScheduleMinimize(); },
            [&](const catalogue::LaunchPhase::Stalled& p) {
                setStage({Kind::stalled, text(p.windowTitle), text(p.hint), 0});
            },
            [&](const catalogue::LaunchPhase::Failed& p) {
                // A failure reuses the timedOut stage with its own message as the headline, so the
                // badge reads "Timed out" for it as well.
                stopTimer();
                setStage({Kind::timedOut, text(p.message), {}, 0});
            },
        },
        phase.stage);
}

void LaunchCountdownController::markGameReadyAndScheduleMinimize() {
    // Repeated Running reports stop here, so one launch is neither recorded twice nor has its
    // minimise countdown restarted. timedOut is let through, which allows for a late start.
    if (!isActive_ || stage_.kind == Kind::minimizing || stage_.kind == Kind::ready) return;
    if (activeKey_ && launchStartedUptime_) {
        const int measured = roundedSeconds(std::max(0.0, sources_.uptime() - *launchStartedUptime_));
        // Measured from startCountdown(), so launcher time is included. A measurement of 2.5 s
        // rounds to 3 and is kept; one of 200 s is dropped and leaves the stored value alone.
        if (measured >= kShortestLearned && measured <= kLongestLearned) recordLearnedDuration(measured, *activeKey_);
    }
    if (autoMinimizeEnabled_ && !skipMinimizeForCurrentLaunch_) {
        setStage({Kind::minimizing, {}, {}, kMinimizeCountdown});
        // After a time-out or a reported failure the timer is stopped, and without this restart
        // the minimise countdown would never advance.
        if (!timer_.isActive()) timer_.start();
        return;
    }
    stopTimer();
    setStage({Kind::ready, {}, {}, 0});
}

void LaunchCountdownController::keepWindowOpen() {
    // Set even before the minimising stage, so a request made while the game is still starting is
    // honoured later. It lasts until the next startCountdown() or cancel().
    skipMinimizeForCurrentLaunch_ = true;
    if (stage_.kind != Kind::minimizing) return;
    stopTimer();
    setStage({Kind::ready, {}, {}, 0});
}

void LaunchCountdownController::minimizeTolvaneNow() {
    didAutoMinimize_ = true;
    stopTimer();
    setStage({Kind::ready, {}, {}, 0});
    // setStage() emits nothing if the stage is already ready, yet didAutoMinimize_ may just have
    // changed the subtitle, so the signal is emitted explicitly.
    emit changed();
    performWindowMinimize();
}

// Returns to idle but keeps the title, launcher label and estimates. The launch key and start time
// also remain; they are not used while isActive_ is false, and the next startCountdown() replaces
// them.
void LaunchCountdownController::cancel() {
    stopTimer();
    isActive_ = false;
    stage_ = {};
    elapsedSeconds_ = 0;
    didAutoMinimize_ = false;
    skipMinimizeForCurrentLaunch_ = false;
    emit changed();
}

void LaunchCountdownController::seedShowcaseForShots(const QString& gameTitle) {
    stopTimer();
    // Without a key, markGameReadyAndScheduleMinimize() records nothing, so the invented timings
    // cannot enter the learned durations.
    activeKey_.reset();
    gameTitle_ = gameTitle;
    launcherLabel_ = QStringLiteral("Rockstar Launcher");
    launcherEstimatedSeconds_ = 18;
    totalEstimatedSeconds_ = 42;
    timeoutSeconds_ = 120;
    // With a total of 42 s this leaves 31 s, so the badge reads "0:31 left" and progress is about
    // 0.26.
    elapsedSeconds_ = 11;
    // Set directly rather than through the setter, which could write the user's preference.
    autoMinimizeEnabled_ = true;
    didAutoMinimize_ = false;
    skipMinimizeForCurrentLaunch_ = false;
    autoTriggerOnZero_ = false;
    isActive_ = true;
    stage_ = {Kind::startingGame, QStringLiteral("Starting ") + gameTitle + QStringLiteral("…"), {}, 0};
    emit changed();
}

void LaunchCountdownController::performWindowMinimize() {
    // Both routes to minimising, the countdown and the immediate request, end here, so this one
    // check covers them while screenshots are drawn.
    if (!drawingShots_ && sources_.minimizeWindows) sources_.minimizeWindows();
}

}  // namespace tolvane::app::launch
