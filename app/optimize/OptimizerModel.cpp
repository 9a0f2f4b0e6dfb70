/*
 * Drives the optimizer: it measures the machine, loads the games, writes tuned settings and
 * launches games, and publishes each step as state, phase and message. Slow runtime work goes
 * through inBackground, and its continuation publishes the outcome. Launches share one serial,
 * raised by beginLaunch() before any callback is made; a continuation or callback carrying an
 * older serial leaves the model alone. The selected game is held by the library, while the profile
 * and the fill-screen choice are also kept in the defaults.
 */
#include "app/optimize/OptimizerModel.h"

#include <QVariantMap>

#include "app/library/PlayRefusal.h"
#include "app/modelbase/PublishedValue.h"
#include "app/optimize/ProfileLines.h"
#include "app/optimize/SettingsFileLock.h"
#include "app/settings/Defaults.h"
#include "app/threads/Background.h"
#include "core/text/DecimalNumber.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::optimize {

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";
// A marker, not text for the user: runSettingsStep returns it in place of a write summary when the
// settings file is missing, and both launch paths compare against it and show their own sentence.
constexpr const char* kFirstRunNote = "__FIRST_RUN__";

// The sample measurement names the kind of machine the program runs on (and was built for).
std::string measuredOnThisMachine() {
#if defined(__aarch64__)
    return text::platformWording("Measured on this Apple Silicon Mac.");
#else
    return text::platformWording("Measured on this Intel Mac.");
#endif
}

std::string nameOf(const SteamGame& game) { return game.name.toStdString(); }

LaunchError refusal(int code, std::string text) { return LaunchError{code, std::move(text), std::nullopt}; }

// The code stays 0 for any exception. Only a settings writer's error also fills writerKind, which
// lets a caller tell a running game or a missing file from other failures without reading the
// text.
LaunchError fromException(const std::exception& error) {
    LaunchError failure{0, error.what(), std::nullopt};
    if (const auto* writer = dynamic_cast<const patchers::PatchError*>(&error)) failure.writerKind = writer->kind();
    return failure;
}

// The settings step of a launch: a note for the message, or the error that ends the launch. A settings file that
// does not exist yet is no failure: the game creates it on its first run.
struct SettingsStep {
    // Empty together with `error` when the game has no settings target, so nothing was written.
    std::optional<std::string> note;
    std::optional<LaunchError> error;
};

// Turns every standard exception of the writer into a value, because it runs as background work
// and the launch decides in its continuation what to do. The result is one of three: nothing to
// write, a note, or an error.
SettingsStep runSettingsStep(OptimizerRuntime& runtime, const std::optional<SettingsTarget>& target,
                             const model::GameProfile& profile, const ApplyOptions& options) {
    if (!target) return {};
    try {
        return SettingsStep{runtime.apply(profile, *target, options).summary(), std::nullopt};
    } catch (const patchers::PatchError& error) {
        // This handler stands before the one for std::exception, which would also catch a
        // PatchError and turn a missing file into a failed launch.
        if (error.kind() == patchers::PatchError::Kind::fileMissing) return SettingsStep{kFirstRunNote, std::nullopt};
        return SettingsStep{std::nullopt, fromException(error)};
    } catch (const std::exception& error) {
        return SettingsStep{std::nullopt, fromException(error)};
    }
}

// Removes white space at both ends, so a log line "ready\r\n" becomes the message "ready".
std::string trimmedLine(const std::string& line) {
    const QString trimmed = QString::fromStdString(line).trimmed();
    return trimmed.toStdString();
}

}  // namespace

OptimizerModel::OptimizerModel(std::shared_ptr<OptimizerRuntime> runtime, SteamLibrary& library, QObject* parent)
    : QObject(parent), runtime_(std::move(runtime)), library_(library) {
    // The selection lives in the library, so its change signal is passed on as this model's own.
    connect(&library_, &SteamLibrary::optimizerGameChanged, this, &OptimizerModel::selectedGameChanged);
    // The setter writes the value it has just read back to the defaults, which changes nothing
    // there.
    setFillScreen(Defaults::read(prefs::kFillScreen));
    if (const std::optional<json::JsonValue> stored = Defaults::read(prefs::kLastProfile)) {
        try {
            setProfile(model::GameProfile::fromJson(*stored));
        } catch (const std::exception&) {
            // A stored profile that does not decode is ignored; the next tuned profile replaces it.
        }
    }
}

OptimizerModel::~OptimizerModel() = default;

// An empty profile clears only the value in memory. The stored one stays and is loaded again by
// the next model. The write comes first because the profile is moved into the member afterwards.
void OptimizerModel::setProfile(std::optional<model::GameProfile> profile) {
    if (profile) Defaults::write(prefs::kLastProfile, profile->toJson());
    publishValue(this, profile_, std::move(profile), &OptimizerModel::profileChanged);
}

void OptimizerModel::setFillScreen(bool fillScreen) {
    Defaults::write(prefs::kFillScreen, fillScreen);
    publishValue(this, fillScreen_, fillScreen, &OptimizerModel::fillScreenChanged);
}

// Only forwards to the library; the model's own signal follows through the connection made in the
// constructor.
void OptimizerModel::setSelectedGame(std::optional<SteamGame> game) { library_.setOptimizerGame(std::move(game)); }

void OptimizerModel::setMessage(std::string message) {
    publishValue(this, message_, std::move(message), &OptimizerModel::messageChanged);
}

void OptimizerModel::setState(OptimizerState state) {
    publishValue(this, state_, std::move(state), &OptimizerModel::stateChanged);
}

void OptimizerModel::setLaunching(bool launching) {
    publishValue(this, launching_, launching, &OptimizerModel::launchingChanged);
}

void OptimizerModel::setLaunchPhase(catalogue::LaunchPhase phase) {
    publishValue(this, launchPhase_, std::move(phase), &OptimizerModel::launchPhaseChanged);
}

void OptimizerModel::setLoadingGames(bool loading) {
    publishValue(this, isLoadingGames_, loading, &OptimizerModel::loadingGamesChanged);
}

// Benchmark.

void OptimizerModel::runBenchmark() {
    // A request during a measurement is ignored, since two benchmarks at once would compete for
    // the same processors and lower each other's figures.
    if (state_.isMeasuring()) return;
    setState(OptimizerState{OptimizerState::Measuring{0}});
    started_ = std::chrono::system_clock::now();
    setMessage(std::string("Measuring the processors, memory and graphics") + kEllipsis);
    inBackground(
        this, [runtime = runtime_] { return runtime->benchmark(); },
        [this](std::pair<model::BenchmarkReport, model::GameProfile> outcome) {
            // Report and profile are copied out of the outcome because the completion callback
            // below needs both again.
            publishValue(this, report_, std::optional(outcome.first), &OptimizerModel::reportChanged);
            setProfile(outcome.second);
            setState(OptimizerState{OptimizerState::Ready{}});
            const auto now = std::chrono::system_clock::now();
            // Whole seconds, cut off rather than rounded: 12.9 seconds reads as 12. Without a
            // start time the difference is 0.
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - started_.value_or(now)).count();
            setMessage("Done in " + text::formatInteger(seconds) + " seconds.");
            if (onBenchmarkCompleted) onBenchmarkCompleted(outcome.first, outcome.second);
        });
}

std::vector<std::pair<std::string, std::string>> OptimizerModel::profileLines() const {
    if (!profile_) return {};
    // The namespace is needed: the member of the same name would otherwise hide the free function.
    return optimize::profileLines(*profile_);
}

// Repackages the lines as maps with the keys "label" and "value", a form that QML can read. The
// order of the lines is kept.
QVariantList OptimizerModel::profileLineList() const {
    QVariantList lines;
    for (const auto& [label, value] : profileLines()) {
        lines.append(QVariantMap{{QStringLiteral("label"), QString::fromStdString(label)},
                                 {QStringLiteral("value"), QString::fromStdString(value)}});
    }
    return lines;
}

// Puts the model in the state a finished benchmark leaves, without measuring and without the
// completion callback. The given profile goes through setProfile, so it also replaces the stored
// one.
void OptimizerModel::seedShowcase(const model::BenchmarkReport& report, const model::GameProfile& profile) {
    publishValue(this, report_, std::optional(report), &OptimizerModel::reportChanged);
    setProfile(profile);
    setState(OptimizerState{OptimizerState::Ready{}});
    setMessage(measuredOnThisMachine());
}

// Games.

void OptimizerModel::loadGames(bool force) {
    // `force` repeats a load that has finished, but it does not get past the next check: while one
    // load is under way a second is never started.
    if (!force && didLoadGames_) return;
    if (isLoadingGames_) return;
    setLoadingGames(true);
    inBackground(
        this, [runtime = runtime_] { return runtime->games(); },
        [this](std::vector<SteamGame> games) {
            // The list and the selection are in place before the loading flag falls, so whoever
            // waits for the flag finds the new games.
            syncGames(std::move(games));
            setLoadingGames(false);
        });
}

void OptimizerModel::syncGames(std::vector<SteamGame> games) {
    library_.setGames(std::move(games));
    chooseGame();
}

void OptimizerModel::chooseGame() {
    library_.chooseOptimizerGame();
    // Set here and not in loadGames, so a list handed in through syncGames also counts as loaded
    // and an unforced loadGames does nothing afterwards.
    didLoadGames_ = true;
}

std::optional<SettingsTarget> OptimizerModel::target() const {
    if (!selectedGame()) return std::nullopt;
    return target(selectedGame()->appID);
}

// Launches.

OptimizerModel::LaunchTicket OptimizerModel::beginLaunch() {
    // Raising the serial cuts off the callbacks of earlier launches. The ticket also keeps the
    // runtime's generation, so a change made outside this model is noticed after a wait.
    return LaunchTicket{++launchSerial_, runtime_->launchGeneration()};
}

bool OptimizerModel::isCurrent(const LaunchTicket& ticket) {
    // Both parts must match. For a ticket with serial 4 and generation 7, a newer launch here
    // (serial 5) or a runtime now at generation 8 makes it stale.
    return ticket.serial == launchSerial_ && ticket.generation == runtime_->launchGeneration();
}

std::optional<patchers::PixelSize> OptimizerModel::screenFor(const SteamGame& game,
                                                             const std::vector<std::string>& processNames) {
    // No screen is looked up when filling is off. A game without known process names is looked for
    // under its own name.
    if (!fillScreen_) return std::nullopt;
    return runtime_->targetScreenDimensions(processNames.empty() ? std::vector<std::string>{nameOf(game)}
                                                                 : processNames);
}

void OptimizerModel::startLaunch(const SteamGame& game, const std::vector<std::string>& processNames,
                                 const std::vector<std::string>& extraArgs, Follow follow) {
    // With logOnly there are no phase or end callbacks, so nothing here would later clear the
    // launching flag; the caller has to do it. Otherwise the handlers are made now and take the
    // current serial, which is why beginLaunch must have run before.
    if (follow == Follow::logOnly) {
        runtime_->launch(game.appID, "Game", {}, extraArgs, nullptr, makeLaunchLogHandler(), nullptr);
        return;
    }
    runtime_->launch(game.appID, nameOf(game), processNames, extraArgs, makePhaseHandler(), makeLaunchLogHandler(),
                     makeEndHandler());
}

void OptimizerModel::applyAndLaunch(std::optional<model::GameProfile> overrideProfile,
                                    std::vector<std::string> extraArgs, bool preserveUpscaler) {
    // One launch at a time: a request during another is dropped without a message.
    if (launching_) return;
    // An override serves this launch only and is not stored as the model's profile.
    const std::optional<model::GameProfile> profile = overrideProfile ? overrideProfile : profile_;
    if (!profile || !selectedGame()) return;
    const SteamGame game = *selectedGame();
    const std::vector<std::string> processNames = runtime_->processNames(game);
    // Looked up before the background step starts, because the game's own screen comes from the
    // window list, which is read on the GUI thread.
    const std::optional<patchers::PixelSize> screen = screenFor(game, processNames);
    const std::optional<SettingsTarget> target = runtime_->target(game.appID);

    const LaunchTicket ticket = beginLaunch();
    setLaunching(true);
    if (target) {
        setLaunchPhase(catalogue::LaunchPhase{catalogue::LaunchPhase::PatchingSettings{nameOf(game)}});
        setMessage("Writing calibrated visuals into " + nameOf(game) + kEllipsis);
    } else {
        setLaunchPhase(catalogue::LaunchPhase{catalogue::LaunchPhase::Preflight{nameOf(game)}});
        setMessage("Launching " + nameOf(game) + kEllipsis);
    }
    const ApplyOptions options{fillScreen_, false, screen, preserveUpscaler};
    inBackground(
        this,
        [runtime = runtime_, target, profile = *profile, options] {
            return runSettingsStep(*runtime, target, profile, options);
        },
        [this, ticket, game, processNames, extraArgs = std::move(extraArgs)](SettingsStep step) {
            // The user may have stopped or replaced the launch during the write. The settings then
            // stay written, but the game is not started.
            if (!isCurrent(ticket)) return abandon(ticket);
            if (step.error) {
                setState(OptimizerState{OptimizerState::Failed{step.error->text}});
                setMessage(step.error->text);
                setLaunchPhase(catalogue::LaunchPhase{catalogue::LaunchPhase::Failed{step.error->text}});
                setLaunching(false);
                return;
            }
            // Also clears a Failed state left by an earlier attempt.
            setState(OptimizerState{OptimizerState::Ready{}});
            // No note and no error means that the game has no settings target, so there is no
            // write to report.
            if (!step.note) {
                setMessage("Starting " + nameOf(game) + kEllipsis);
            } else if (*step.note == kFirstRunNote) {
                setMessage("First run: starting " + nameOf(game) +
                           " so it creates its settings file. Your tuned profile will apply on the next launch.");
            } else {
                setMessage("Settings written for " + nameOf(game) + ": " + *step.note + ". Starting" + kEllipsis);
            }
            startLaunch(game, processNames, extraArgs);
        });
}

// Returns only the refusals known at once. Whatever fails later, in the settings step or in the
// launch itself, shows in the state, message and phase instead.
std::optional<LaunchError> OptimizerModel::prepareAndLaunch(std::optional<SteamGame> game, bool applySettings) {
    if (!game) game = selectedGame();
    if (!game) return refusal(LaunchError::kNoSuchGame, "No game is selected.");
    if (std::optional<std::string> text = playRefusal(*game)) {
        return refusal(LaunchError::kStillDownloading, std::move(*text));
    }
    // Has to come before applyAndLaunch, which takes its game from the selection and not from a
    // parameter.
    setSelectedGame(*game);
    if (applySettings && profile_) {
        applyAndLaunch(std::nullopt, {}, true);
    } else {
        // The ticket is not kept since nothing is waited for before startLaunch. The call is still
        // needed: it raises the serial that the new handlers capture.
        beginLaunch();
        setLaunching(true);
        setLaunchPhase(catalogue::LaunchPhase{catalogue::LaunchPhase::Preflight{nameOf(*game)}});
        setMessage("Starting " + nameOf(*game) + kEllipsis);
        startLaunch(*game, runtime_->processNames(*game), {});
    }
    // Does not wait for the settings step, which may still be writing at this point.
    if (onGameStarted) onGameStarted(*game);
    return std::nullopt;
}

void OptimizerModel::restoreLastSettings() {
    // Without a selected game or a settings target there is nothing to restore. The rest runs on
    // the calling thread, including the wait for the file lock, and a failure becomes the message.
    const std::optional<SettingsTarget> settings = target();
    if (!settings) return;
    try {
        // Waits for a write of the same file under way, so the restore never lands between its write and check.
        const SettingsFileLock serialised(settings->settingsURL);
        const patchers::Path backup = patchers::SettingsPatcher::restoreLatestBackup(
            settings->settingsURL, settings->name, runtime_->isGameRunning(*settings));
        setMessage("Restored " + backup.filename().string() + "; the file is writable again.");
    } catch (const std::exception& error) {
        setMessage(error.what());
    }
}

EndCallback OptimizerModel::makeEndHandler() {
    // The raw pointer is used only inside the posted function, which runs after postToOwner has
    // found the owner alive. The handler itself may be called from any thread.
    return [owner = QPointer<QObject>(this), this, serial = launchSerial_](LaunchEnding ending) {
        // Running and failed are left to the phase handler, which clears the launching flag for
        // both.
        if (ending != LaunchEnding::stopped && ending != LaunchEnding::superseded) return;
        postToOwner(owner, [this, serial, ending] {
            // Compares the serial alone, so the end of this model's latest launch is heard even
            // when the runtime's generation has moved on.
            if (serial != launchSerial_) return;
            setLaunching(false);
            // After a stop the phase returns to its empty value. A superseded launch leaves it as
            // it is and only gives up the launching flag.
            if (ending == LaunchEnding::stopped) setLaunchPhase(catalogue::LaunchPhase{});
        });
    };
}

PhaseCallback OptimizerModel::makePhaseHandler() {
    return [owner = QPointer<QObject>(this), this, serial = launchSerial_](const catalogue::LaunchPhase& phase) {
        postToOwner(owner, [this, serial, phase] {
            // A superseded launch (a newer one started, or the game was stopped) no longer speaks for the model.
            if (serial != launchSerial_) return;
            setLaunchPhase(phase);
            // Failed and Running are the two stages that end the launching state; the others only
            // update the phase shown.
            if (const auto* failed = std::get_if<catalogue::LaunchPhase::Failed>(&phase.stage)) {
                setLaunching(false);
                setMessage(failed->message);
            } else if (std::holds_alternative<catalogue::LaunchPhase::Running>(phase.stage)) {
                setLaunching(false);
            }
        });
    };
}

LogCallback OptimizerModel::makeLaunchLogHandler() {
    return [owner = QPointer<QObject>(this), this, serial = launchSerial_](const std::string& line) {
        postToOwner(owner, [this, serial, line] {
            // Late lines of an older launch must not overwrite the message of the newer one.
            if (serial != launchSerial_) return;
            setMessage(trimmedLine(line));
        });
    };
}

void OptimizerModel::abandon(const LaunchTicket& ticket) {
    // Only the launch that is still this model's own may leave the launching state.
    if (ticket.serial != launchSerial_) return;
    setLaunching(false);
    setLaunchPhase(catalogue::LaunchPhase{});
}

// Unattended launch.

void OptimizerModel::writeAndLaunchUnattended(const SteamGame& game, std::optional<model::GameProfile> overrideProfile,
                                              std::vector<std::string> extraArgs,
                                              std::function<void(std::optional<LaunchError>)> done) {
    // Runs in two background steps, first the process check and then the settings write, and
    // checks the ticket after each. Every branch of the continuations ends in one call of `done`:
    // with nothing once the game was handed over, otherwise with the error.
    setSelectedGame(game);
    // The guard is set before the first wait, so a second request arriving meanwhile is refused.
    const LaunchTicket ticket = beginLaunch();
    setLaunching(true);
    // Fixed before the wait, so a profile that arrives during the process check does not change
    // this launch.
    const std::optional<model::GameProfile> profile = overrideProfile ? overrideProfile : profile_;
    inBackground(
        this, [runtime = runtime_, game] { return runtime->isGameRunning(game); },
        [this, ticket, game, profile, extraArgs = std::move(extraArgs), done](bool running) mutable {
            if (!isCurrent(ticket)) {
                abandon(ticket);
                done(launchStopped());
                return;
            }
            if (running) {
                // This refusal leaves the state and message untouched. The caller learns the
                // reason from the error, which carries the writer's kind as if the write itself
                // had been refused.
                setLaunching(false);
                done(fromException(
                    patchers::PatchError::gameRunning(patchers::PatchTarget::gameSettings, nameOf(game))));
                return;
            }
            // Shared by the paths with and without a settings write. It follows the log only, so
            // it clears the launching flag itself as soon as the launch is handed over.
            const auto start = [this, game, extraArgs, done] {
                startLaunch(game, {}, extraArgs, Follow::logOnly);
                setLaunching(false);
                done(std::nullopt);
            };
            // Without a profile there is nothing to write, so the target is left empty and the
            // game starts directly.
            const std::optional<SettingsTarget> target = profile ? runtime_->target(game.appID) : std::nullopt;
            if (!target) {
                setMessage("Starting " + nameOf(game) + kEllipsis);
                start();
                return;
            }
            const std::optional<patchers::PixelSize> screen = screenFor(game, runtime_->processNames(game));
            setMessage("Writing the profile into " + nameOf(game) + kEllipsis);
            const ApplyOptions options{fillScreen_, false, screen, false};
            inBackground(
                this,
                [runtime = runtime_, target, profile = *profile, options] {
                    return runSettingsStep(*runtime, target, profile, options);
                },
                [this, ticket, game, start, done](SettingsStep step) {
                    // Checked again because the write was a second wait, in which a stop or a
                    // newer launch may have come.
                    if (!isCurrent(ticket)) {
                        abandon(ticket);
                        done(launchStopped());
                        return;
                    }
                    if (step.error) {
                        setState(OptimizerState{OptimizerState::Failed{step.error->text}});
                        setMessage(step.error->text);
                        setLaunching(false);
                        done(step.error);
                        return;
                    }
                    // The note can be read without a check: a target was given and there was no
                    // error, so runSettingsStep returned either a summary or the first-run marker.
                    if (*step.note == kFirstRunNote) {
                        setMessage("First run: starting " + nameOf(game) + " so it creates its settings file" +
                                   kEllipsis);
                    } else {
                        setMessage("Settings written for " + nameOf(game) + ": " + *step.note + ". Starting" +
                                   kEllipsis);
                    }
                    start();
                });
        });
}

// Tuned profile.

void OptimizerModel::applyTunedProfile(const profile::Suggestion& suggestion) {
    const std::optional<SettingsTarget> settings = target();
    if (!settings) return;
    // Starts from the current profile, or from the assumed one when nothing has been measured yet.
    // The result stays local until the write has succeeded.
    const model::GameProfile lowered = profile::adjusted(profile_.value_or(profile::assumedProfile()), suggestion);
    setMessage(std::string("Writing the safer profile") + kEllipsis);
    inBackground(
        this,
        [runtime = runtime_, settings = *settings, lowered]() -> std::variant<std::string, LaunchError> {
            try {
                // Called directly and not through runSettingsStep, so a missing settings file is
                // reported as an error here and not taken for a first run.
                return runtime->apply(lowered, settings, ApplyOptions{false, false, std::nullopt, false}).summary();
            } catch (const std::exception& error) {
                return fromException(error);
            }
        },
        [this, lowered](std::variant<std::string, LaunchError> outcome) {
            if (const auto* error = std::get_if<LaunchError>(&outcome)) {
                setMessage(error->text);
                return;
            }
            // Only after a successful write does the lowered profile become the current and stored
            // one; a failed write returns above and leaves the old profile in use.
            setProfile(lowered);
            setMessage("Safer profile written: " + std::get<std::string>(outcome) +
                       ". It will be used at the next launch.");
        });
}

}  // namespace tolvane::app::optimize
