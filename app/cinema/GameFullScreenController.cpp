/*
 * Runs the cinema mode around a game window: it remembers the screen's mode, switches to one that
 * fits, lays a backdrop under the game and undoes all this on leaving. From entry on, a repeating
 * watch tick looks the window up by watchedTokens_, refits it when needed or leaves the mode.
 * savedScreen_ and savedDisplayMode_ are the way back, so they must be filled before the first
 * switch. detectedRunningGameWindow_ is shared with the ambient poll and decides where overlays go
 * and whether the pill outlives the mode. A timer id of 0 means that none is pending.
 */
#include "app/cinema/GameFullScreenController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "app/cinema/DisplayBaselineJournal.h"
#include "app/cinema/DisplayFitting.h"
#include "app/cinema/ShortcutText.h"
#include "app/settings/Defaults.h"

namespace tolvane::app::cinema {
namespace {

constexpr auto kWatchPeriod = std::chrono::milliseconds(1500);
// A single miss is forgiven, as when a game replaces its window; with ticks 1.5 s apart, two in a
// row end the mode within about 3 s.
constexpr int kMissesThatEnd = 2;
const QString kFallbackLabel = QStringLiteral("Active Game");

bool environmentIs(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set != nullptr && std::string_view(set) == value;
}

FitMode fitModeOf(const platform::DisplayModeRecord& mode) {
    // pixelWidth repeats width, so scaled() is false for every mode made here and the scaled-mode
    // filter of fittedDisplayMode drops none of them.
    return {mode.id, mode.width, mode.height, mode.width, mode.refreshRateHz};
}

bool contains(const platform::DesktopRect& rect, double x, double y) {
    // The right and bottom edges belong to the neighbour: with two screens 1920 wide side by side,
    // x = 1920 lies only on the second.
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

}  // namespace

GameFullScreenController::GameFullScreenController(CinemaServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    autoFullScreenClassicGames_ = Defaults::read(prefs::kClassicGamesFullScreen);
    fitDisplayResolutionToGame_ = Defaults::read(prefs::kCinemaFitDisplayMode);
    showTopGameControlPill_ = Defaults::read(prefs::kShowTopGameControlPill);
    globalQuickMenuEnabled_ = Defaults::read(prefs::kGlobalQuickMenuEnabled);
    showStartupShortcutHint_ = Defaults::read(prefs::kShowStartupShortcutHint);
    if (services_.overlays) services_.overlays->setActions(this);

    observeApplication();
    // A headless run keeps the settings and signals but gets no display restore, hot key or
    // ambient timer.
    if (headless()) return;
    // A run that ended in the cinema mode without leaving it (a crash, a kill) left its baseline behind.
    if (!services_.displayJournal.empty()) {
        // Has to run before the monitor starts: a cinema mode entered first would save the still
        // fitted mode as its baseline and overwrite the journal.
        restoreJournalledBaseline(*services_.windows, services_.displayJournal, services_.displayName);
    }
    if (globalQuickMenuEnabled_) registerGlobalHotKeyIfAllowed();
    startAmbientWineGameMonitor();
}

// The callbacks of these timers capture this, so pending ones are cancelled before the object
// goes. Overlays and the display mode are put back earlier, by prepareForQuit on aboutToQuit.
GameFullScreenController::~GameFullScreenController() {
    for (const Ticker::Id id : {ambientTimer_, watchTimer_, autoLaunchTask_, toastDismissTask_}) {
        if (id != 0) services_.ticker->cancel(id);
    }
    hotKey_.reset();
}

bool GameFullScreenController::isHeadlessCLI() {
    const char* shots = std::getenv("TOLVANE_RENDER_SHOTS");
    return environmentIs("TOLVANE_AUTOTEST", "1") || environmentIs("TOLVANE_BENCH_ONLY", "1") ||
           (shots != nullptr && *shots != '\0');
}

bool GameFullScreenController::headless() const { return isHeadlessCLI() || !services_.windowSystem; }

QString GameFullScreenController::shortcutText() const { return QString::fromLatin1(kQuickMenuShortcut); }

void GameFullScreenController::observeApplication() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr) return;
    connect(application, &QCoreApplication::aboutToQuit, this, &GameFullScreenController::prepareForQuit);
    const auto screensChanged = [this] {
        // Handed to the ticker instead of run inside the signal, so the handler does not work in
        // the middle of Qt's own screen update.
        services_.ticker->after(std::chrono::milliseconds(0), [this] { handleScreenParametersChanged(); });
    };
    const auto watchScreen = [this, screensChanged](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, screensChanged);
    };
    for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
    // A screen plugged in later needs its own geometry connection, which the loop above could not
    // give it.
    connect(application, &QGuiApplication::screenAdded, this, [screensChanged, watchScreen](QScreen* screen) {
        watchScreen(screen);
        screensChanged();
    });
    connect(application, &QGuiApplication::screenRemoved, this, screensChanged);
    connect(application, &QGuiApplication::primaryScreenChanged, this, screensChanged);
    // The main window's own full screen, whichever way it was entered or left.
    connect(application, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window == nullptr || window != ApplicationStudioWindow::primary()) return;
        // Each focus gain comes through here again; the unique connection keeps the slot from
        // running several times per change. It needs a member function, as Qt cannot compare
        // lambdas.
        connect(window, &QWindow::windowStateChanged, this, &GameFullScreenController::studioWindowStateChanged,
                Qt::UniqueConnection);
    });
}

void GameFullScreenController::studioWindowStateChanged(Qt::WindowState state) {
    setTolvaneFullScreen(state == Qt::WindowFullScreen);
}

// --- published state -------------------------------------------------------------------------------------

void GameFullScreenController::setTolvaneFullScreen(bool value) {
    // As in the setters below, an equal value emits nothing, and the field is stored before the
    // signal so that a slot reading it sees the new value.
    if (isTolvaneFullScreen_ == value) return;
    isTolvaneFullScreen_ = value;
    emit isTolvaneFullScreenChanged();
}

void GameFullScreenController::setCinemaActive(bool value) {
    if (isGameCinemaActive_ == value) return;
    isGameCinemaActive_ = value;
    emit isGameCinemaActiveChanged();
}

void GameFullScreenController::setQuickMenuVisible(bool value) {
    if (isQuickMenuVisible_ == value) return;
    isQuickMenuVisible_ = value;
    emit isQuickMenuVisibleChanged();
}

// An absent label and an empty one are different: currentLabel moves on to the detected name only
// when the label is absent.
void GameFullScreenController::setActiveGameLabel(std::optional<QString> value) {
    if (activeGameLabel_ == value) return;
    activeGameLabel_ = std::move(value);
    emit activeGameLabelChanged();
}

void GameFullScreenController::setDetectedExternalGameName(std::optional<QString> value) {
    if (detectedExternalGameName_ == value) return;
    detectedExternalGameName_ = std::move(value);
    emit detectedExternalGameNameChanged();
}

void GameFullScreenController::setLastStatusNote(std::optional<QString> value) {
    if (lastStatusNote_ == value) return;
    lastStatusNote_ = std::move(value);
    emit lastStatusNoteChanged();
}

QString GameFullScreenController::currentLabel() const {
    if (activeGameLabel_) return *activeGameLabel_;
    if (detectedExternalGameName_) return *detectedExternalGameName_;
    return kFallbackLabel;
}

// --- settings ----------------------------------------------------------------------------------------------

void GameFullScreenController::setAutoFullScreenClassicGames(bool value) {
    // Only the preference and the field change here; the next launch and the next ambient poll
    // read the field, and a wait already running goes on.
    Defaults::write(prefs::kClassicGamesFullScreen, value);
    if (autoFullScreenClassicGames_ == value) return;
    autoFullScreenClassicGames_ = value;
    emit autoFullScreenClassicGamesChanged();
}

// Turning this off in the cinema mode leaves the fitted mode on the screen until the exit restores
// the saved one.
void GameFullScreenController::setFitDisplayResolutionToGame(bool value) {
    Defaults::write(prefs::kCinemaFitDisplayMode, value);
    if (fitDisplayResolutionToGame_ == value) return;
    fitDisplayResolutionToGame_ = value;
    emit fitDisplayResolutionToGameChanged();
}

void GameFullScreenController::setShowTopGameControlPill(bool value) {
    Defaults::write(prefs::kShowTopGameControlPill, value);
    // Remembered first because the pill is shown or hidden even when the value repeats, while the
    // signal needs a real change.
    const bool changed = showTopGameControlPill_ != value;
    showTopGameControlPill_ = value;
    if (!value) {
        hideTopControlPill();
    } else if (detectedRunningGameWindow_) {
        presentOrUpdateTopControlPill(
            activeGameLabel_.value_or(QString::fromStdString(friendlyTitle(*detectedRunningGameWindow_))));
    }
    if (changed) emit showTopGameControlPillChanged();
}

void GameFullScreenController::setGlobalQuickMenuEnabled(bool value) {
    Defaults::write(prefs::kGlobalQuickMenuEnabled, value);
    const bool changed = globalQuickMenuEnabled_ != value;
    globalQuickMenuEnabled_ = value;
    if (value) {
        registerGlobalHotKeyIfAllowed();
    } else {
        removeGlobalHotKey();
    }
    if (changed) emit globalQuickMenuEnabledChanged();
}

void GameFullScreenController::setShowStartupShortcutHint(bool value) {
    Defaults::write(prefs::kShowStartupShortcutHint, value);
    if (showStartupShortcutHint_ == value) return;
    showStartupShortcutHint_ = value;
    emit showStartupShortcutHintChanged();
}

// --- screens and display modes -----------------------------------------------------------------------------

std::vector<platform::ScreenRecord> GameFullScreenController::screens() { return services_.windows->screens(); }

// Goes by the window's centre: with two screens 1920 wide side by side, a window at x = 1800 and
// 800 wide has its centre at 2200 and belongs to the right one. A centre off every screen gives
// the first screen; the result is absent only for an empty list.
std::optional<platform::ScreenRecord> GameFullScreenController::screenContaining(
    const std::vector<platform::ScreenRecord>& screens, const DiscoveredGameWindow& window) const {
    if (screens.empty()) return std::nullopt;
    // Window bounds and screens share the desktop's top-left space: no flip.
    const double midX = window.x + window.width / 2;
    const double midY = window.y + window.height / 2;
    for (const platform::ScreenRecord& screen : screens) {
        if (contains(screen.geometry, midX, midY)) return screen;
    }
    return screens.front();
}

std::optional<platform::ScreenRecord> GameFullScreenController::mainScreen(
    const std::vector<platform::ScreenRecord>& screens) const {
    for (const platform::ScreenRecord& screen : screens) {
        if (screen.primary) return screen;
    }
    if (screens.empty()) return std::nullopt;
    return screens.front();
}

// In the cinema mode the saved screen wins, so the overlays stay on the screen whose mode was
// fitted; otherwise the game's screen is taken, then the main one.
std::optional<platform::ScreenRecord> GameFullScreenController::activeOverlayScreen() {
    const std::vector<platform::ScreenRecord> all = screens();
    const std::optional<platform::ScreenRecord> main = mainScreen(all);
    const std::string saved = savedScreen_.value_or(main ? main->name : std::string());
    for (const platform::ScreenRecord& screen : all) {
        if (screen.name != saved) continue;
        // savedScreen_ keeps its name after the mode is left, so it counts only while the mode is
        // on.
        if (isGameCinemaActive_) return screen;
        break;
    }
    if (detectedRunningGameWindow_) {
        if (auto screen = screenContaining(all, *detectedRunningGameWindow_)) return screen;
    }
    return main;
}

platform::DesktopRect GameFullScreenController::overlayFrame() {
    const std::optional<platform::ScreenRecord> screen = activeOverlayScreen();
    if (!screen)
        return {0, 0, static_cast<int>(kFallbackScreenSize.width), static_cast<int>(kFallbackScreenSize.height)};
    return screen->geometry;
}

// Reads the mode shown now, so it has to run before any switch; afterwards the fitted mode would
// be taken for the user's.
void GameFullScreenController::saveDisplayMode(const platform::ScreenRecord& screen) {
    savedScreen_ = screen.name;
    savedDisplayMode_ = services_.windows->currentDisplayMode(screen.name);
}

bool GameFullScreenController::switchMode(const std::string& screenName, std::uint32_t modeID) {
    // Written down before the screen changes, so a run that never gets to restore it leaves it to the next.
    if (savedDisplayMode_ && savedScreen_ && !services_.displayJournal.empty()) {
        // The journal receives the saved mode, not modeID, so a second fit on the same screen
        // writes the same baseline again.
        recordBaseline(services_.displayJournal, {services_.displayName, *savedScreen_, savedDisplayMode_->width,
                                                  savedDisplayMode_->height, savedDisplayMode_->refreshRateHz});
    }
    return services_.windows->switchDisplayMode(screenName, modeID);
}

void GameFullScreenController::restoreSavedDisplayMode() {
    if (savedDisplayMode_ && savedScreen_) {
        const std::vector<platform::ScreenRecord> all = screens();
        const bool online = std::any_of(all.begin(), all.end(), [&](auto& s) { return s.name == *savedScreen_; });
        const std::optional<platform::DisplayModeRecord> current =
            online ? services_.windows->currentDisplayMode(*savedScreen_) : std::nullopt;
        if (online && current && *current != *savedDisplayMode_) {
            services_.windows->switchDisplayMode(*savedScreen_, savedDisplayMode_->id);
        }
    }
    savedDisplayMode_.reset();
    if (!services_.displayJournal.empty()) clearBaseline(services_.displayJournal);
}

void GameFullScreenController::applyBestDisplayModeIfNeeded(double width, double height) {
    // Noted even when fitting is off; otherwise needsRefit would keep comparing the window with an
    // old size at each tick.
    lastFittedWindowSize_ = {width, height};
    if (!fitDisplayResolutionToGame_) return;
    const std::vector<platform::ScreenRecord> all = screens();
    const std::optional<platform::ScreenRecord> main = mainScreen(all);
    const std::string screen = savedScreen_.value_or(main ? main->name : std::string());
    const std::optional<platform::DisplayModeRecord> current = services_.windows->currentDisplayMode(screen);
    if (!current) return;
    // The saved mode stays the upper limit. After a fit from 1920 × 1080 to 1280 × 720, a window
    // growing to 1600 × 900 could get no larger mode if the current one were the baseline.
    const platform::DisplayModeRecord baseline = savedDisplayMode_.value_or(*current);
    std::vector<FitMode> modes;
    for (const platform::DisplayModeRecord& mode : services_.windows->displayModes(screen)) {
        modes.push_back(fitModeOf(mode));
    }
    if (modes.empty()) return;
    const std::optional<FitMode> target =
        fittedDisplayMode(width, height, fitModeOf(baseline), fitModeOf(*current), modes);
    // A refused switch is neither retried nor reported: the screen simply stays as it is.
    if (target) switchMode(screen, target->id);
}

// --- entering and leaving ----------------------------------------------------------------------------------

void GameFullScreenController::enterGameCinemaFullScreen(const DiscoveredGameWindow& window,
                                                         const std::vector<std::string>& tokens, const QString& label) {
    watchedTokens_ = tokens;
    setActiveGameLabel(label);
    // The backdrop is stacked under this window and the pill's place depends on the active flag,
    // so both are set before any overlay is shown.
    detectedRunningGameWindow_ = window;
    missingWindowTicks_ = 0;
    setCinemaActive(true);

    const std::vector<platform::ScreenRecord> all = screens();
    std::optional<platform::ScreenRecord> screen = screenContaining(all, window);
    if (!screen) screen = mainScreen(all);
    const std::string screenName = screen ? screen->name : std::string();
    // A second entry on the same screen keeps the first baseline, because the screen may already
    // show the fitted mode.
    if (!savedDisplayMode_) {
        savedScreen_ = screenName;
        savedDisplayMode_ = services_.windows->currentDisplayMode(screenName);
    } else if (savedScreen_ != screenName) {
        // The cinema mode moves to another screen: the one it leaves gets its own mode back first.
        restoreSavedDisplayMode();
        savedScreen_ = screenName;
        savedDisplayMode_ = services_.windows->currentDisplayMode(screenName);
    }

    // The mode comes first since the overlay frames are taken from the screen's geometry, then the
    // backdrop and pill, and only then is the game centred and focused.
    applyBestDisplayModeIfNeeded(window.width, window.height);
    presentOrUpdateBackdrop(label);
    if (showTopGameControlPill_) presentOrUpdateTopControlPill(label);
    centerAndFocusGameWindow(window);
    hintWindowOnce(window, label);
    armWatchTimer();
}

void GameFullScreenController::exitGameCinemaFullScreen() {
    // A launch wait still running would bring the mode back after the exit.
    cancelLaunchWait();
    // A launch hint that no window has used up must not silence the hint of a later game.
    launchHintShown_ = false;
    if (watchTimer_ != 0) services_.ticker->cancel(watchTimer_);
    watchTimer_ = 0;
    if (backdropShown_ && services_.overlays) services_.overlays->removeBackdrop();
    backdropShown_ = false;
    backdropWindowId_ = 0;
    restoreSavedDisplayMode();
    lastFittedWindowSize_ = {};
    missingWindowTicks_ = 0;
    // Cleared before the pill is placed again, which then sits 32 below the screen's top instead
    // of 8.
    setCinemaActive(false);
    // With the game still there and the pill on, the label and tokens stay for the pill and the
    // next search.
    if (showTopGameControlPill_ && detectedRunningGameWindow_) {
        presentOrUpdateTopControlPill(
            activeGameLabel_.value_or(QString::fromStdString(friendlyTitle(*detectedRunningGameWindow_))));
        return;
    }
    watchedTokens_.clear();
    setActiveGameLabel(std::nullopt);
    hideTopControlPill();
}

// The cinema mode's own switch changes the screen's geometry and so leads back here. This
// therefore only places overlays and the game and fits no mode, since a fit could set off the next
// call.
void GameFullScreenController::handleScreenParametersChanged() {
    if (headless()) return;
    if (isGameCinemaActive_) {
        const std::vector<platform::ScreenRecord> all = screens();
        const bool online =
            savedScreen_ && std::any_of(all.begin(), all.end(), [&](auto& s) { return s.name == *savedScreen_; });
        if (!online) {
            // The screen is gone, so its mode is dropped without a restore and the main screen's
            // present mode becomes the baseline.
            savedDisplayMode_.reset();
            if (const auto main = mainScreen(all)) saveDisplayMode(*main);
        }
        const QString label = currentLabel();
        presentOrUpdateBackdrop(label);
        if (showTopGameControlPill_) presentOrUpdateTopControlPill(label);
        if (detectedRunningGameWindow_) centerAndFocusGameWindow(*detectedRunningGameWindow_);
        return;
    }
    if (detectedRunningGameWindow_ && showTopGameControlPill_) {
        presentOrUpdateTopControlPill(
            activeGameLabel_.value_or(QString::fromStdString(friendlyTitle(*detectedRunningGameWindow_))));
    }
}

// The ambient timer goes first, so no poll can enter the mode again during the shutdown. The pill
// is hidden after the exit because the exit may show it again for a running game.
void GameFullScreenController::prepareForQuit() {
    if (ambientTimer_ != 0) services_.ticker->cancel(ambientTimer_);
    ambientTimer_ = 0;
    if (toastDismissTask_ != 0) services_.ticker->cancel(toastDismissTask_);
    toastDismissTask_ = 0;
    if (services_.overlays) services_.overlays->removeToast();
    exitGameCinemaFullScreen();
    hideTopControlPill();
    dismissQuickActionMenu();
    removeGlobalHotKey();
}

// --- overlays ----------------------------------------------------------------------------------------------

void GameFullScreenController::presentOrUpdateBackdrop(const QString& label) {
    if (!services_.overlays) return;
    backdropWindowId_ = services_.overlays->presentBackdrop(overlayFrame(), label);
    // Kept apart from the id, because a backdrop without a window id is shown too and has to be
    // removed.
    backdropShown_ = true;
    if (backdropWindowId_ != 0) services_.windows->makeSticky(backdropWindowId_);
    // Directly below the game, whatever else is open: the game stays on top of the black.
    if (backdropWindowId_ != 0 && detectedRunningGameWindow_) {
        services_.windows->restackBelow(backdropWindowId_, detectedRunningGameWindow_->windowID);
    }
}

void GameFullScreenController::presentOrUpdateTopControlPill(const QString& label) {
    if (headless() || !services_.overlays) return;
    const platform::DesktopRect screen = overlayFrame();
    const int top = isGameCinemaActive_ ? 8 : 32;
    // Half of 430 is 215: on a screen 1920 wide at x = 0 the pill runs from 745 to 1175.
    services_.overlays->presentPill({screen.x + screen.width / 2 - 215, screen.y + top, 430, 34}, label,
                                    isGameCinemaActive_);
    pillShown_ = true;
}

void GameFullScreenController::hideTopControlPill() {
    if (pillShown_ && services_.overlays) services_.overlays->removePill();
    pillShown_ = false;
}

void GameFullScreenController::showShortcutToast(const QString& gameTitle) {
    launchHintShown_ = true;
    presentShortcutToast(gameTitle);
}

void GameFullScreenController::hintWindowOnce(const DiscoveredGameWindow& window, const QString& label) {
    if (!showStartupShortcutHint_ || hintedPIDs_.contains(window.pid)) return;
    // Marked even when the launch hint stands in for this one, or the next poll would show it
    // after all. The exchange below also clears the flag, so one launch hint replaces the hint of
    // one process only.
    hintedPIDs_.insert(window.pid);
    if (std::exchange(launchHintShown_, false)) return;
    presentShortcutToast(label);
}

void GameFullScreenController::presentShortcutToast(const QString& gameTitle) {
    if (headless() || !services_.overlays) return;
    // The older timer would hide the new toast early: one shown 3 s after the first would go after
    // 1.8 s instead of 4.8 s.
    if (toastDismissTask_ != 0) services_.ticker->cancel(toastDismissTask_);
    const platform::DesktopRect screen = overlayFrame();
    services_.overlays->presentToast({screen.x + screen.width / 2 - 235, screen.y + 56, 470, 54}, gameTitle);
    toastDismissTask_ = services_.ticker->after(std::chrono::milliseconds(4800), [this] {
        toastDismissTask_ = 0;
        services_.overlays->hideToast();
    });
}

// --- monitors' timers --------------------------------------------------------------------------------------

void GameFullScreenController::armWatchTimer() {
    // Entering again replaces the pending tick instead of starting a second chain.
    if (watchTimer_ != 0) services_.ticker->cancel(watchTimer_);
    watchTimer_ = services_.ticker->after(kWatchPeriod, [this] {
        watchTimer_ = 0;
        if (!isGameCinemaActive_) return;
        // Armed before the tick, so an exit from within the tick finds this timer and cancels it.
        armWatchTimer();
        handleCinemaWatchTick();
    });
}

void GameFullScreenController::handleCinemaWatchTick() {
    if (!isGameCinemaActive_) return;
    // Searched by tokens rather than by window id, so a game that replaces its window can still be
    // followed.
    const std::optional<DiscoveredGameWindow> window = findGameWindow(watchedTokens_);
    if (!window) {
        if (++missingWindowTicks_ >= kMissesThatEnd) {
            // Reset first, so that the exit clears the label and tokens instead of showing the
            // pill for a window that is gone.
            detectedRunningGameWindow_.reset();
            exitGameCinemaFullScreen();
        }
        return;
    }
    detectedRunningGameWindow_ = window;
    missingWindowTicks_ = 0;
    // Unless needsRefit asks for it, the tick ends here and the game is not centred and focused
    // again.
    if (!needsRefit(lastFittedWindowSize_, {window->width, window->height})) return;
    const QString label = activeGameLabel_.value_or(QString::fromStdString(friendlyTitle(*window)));
    applyBestDisplayModeIfNeeded(window->width, window->height);
    presentOrUpdateBackdrop(label);
    if (showTopGameControlPill_) presentOrUpdateTopControlPill(label);
    centerAndFocusGameWindow(*window);
}

}  // namespace tolvane::app::cinema
