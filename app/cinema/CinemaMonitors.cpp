// The monitors of game windows: the ambient poll, the wait for a launched game, and the searches they share.
#include <algorithm>

#include "app/cinema/GameFullScreenController.h"

namespace tolvane::app::cinema {
namespace {

constexpr auto kAmbientPeriod = std::chrono::milliseconds(2200);
constexpr auto kLaunchSearchPause = std::chrono::milliseconds(750);
constexpr auto kConfirmPause = std::chrono::milliseconds(350);
constexpr int kLaunchSearches = 40;

}  // namespace

std::vector<DiscoveredGameWindow> GameFullScreenController::windowList() {
    std::vector<DiscoveredGameWindow> list;
    for (platform::WindowRecord& record : services_.windows->windowsFrontToBack()) {
        DiscoveredGameWindow window;
        window.windowID = record.id;
        window.ownerName = std::move(record.ownerName);
        window.title = std::move(record.title);
        window.pid = record.pid;
        window.x = record.bounds.x;
        window.y = record.bounds.y;
        window.width = record.bounds.width;
        window.height = record.bounds.height;
        list.push_back(std::move(window));
    }
    return list;
}

// The cinema:: prefix picks the free function; inside the class the plain name would find only
// this member.
std::optional<DiscoveredGameWindow> GameFullScreenController::findGameWindow(const std::vector<std::string>& tokens) {
    // One read of the list serves both passes.
    return cinema::findGameWindow(windowList(), tokens, services_.ownPid);
}

std::optional<DiscoveredGameWindow> GameFullScreenController::findAmbientWineGameWindow(
    const std::vector<std::string>& tokens) {
    return bestGameWindow(windowList(), tokens, WindowSearch::ambient, services_.ownPid);
}

void GameFullScreenController::startAmbientWineGameMonitor() {
    // A second start would otherwise leave two timers, each re-arming itself, and ambientTimer_
    // could cancel only the later one.
    if (ambientTimer_ != 0) services_.ticker->cancel(ambientTimer_);
    armAmbientTimer();
}

void GameFullScreenController::armAmbientTimer() {
    ambientTimer_ = services_.ticker->after(kAmbientPeriod, [this] {
        // Armed before the poll so that ambientTimer_ already holds the next timer's id; a
        // prepareForQuit set off by the poll then cancels the right one.
        armAmbientTimer();
        pollAmbientWindows();
    });
}

// Forgets processes that have ended, so a new process given the same pid is hinted and entered
// like any other game. Without an isAlive callback every pid counts as dead and the three sets are
// emptied.
void GameFullScreenController::pruneDeadPIDs() {
    const auto dead = [this](std::int32_t pid) { return pid <= 0 || !services_.isAlive || !services_.isAlive(pid); };
    std::erase_if(hintedPIDs_, dead);
    std::erase_if(autoFullScreenedPIDs_, dead);
    std::erase_if(userDismissedFullScreenPIDs_, dead);
}

void GameFullScreenController::pollAmbientWindows() {
    if (headless()) return;
    pruneDeadPIDs();
    detectedRunningGameWindow_ = findAmbientWineGameWindow(watchedTokens_);
    if (!detectedRunningGameWindow_) {
        setDetectedExternalGameName(std::nullopt);
        // While the cinema mode is on, its own watch tick decides when a missing game ends it, so
        // the pill stays.
        if (!isGameCinemaActive_) hideTopControlPill();
        return;
    }
    const DiscoveredGameWindow window = *detectedRunningGameWindow_;
    const QString label = activeGameLabel_.value_or(QString::fromStdString(friendlyTitle(window)));
    setDetectedExternalGameName(label);
    if (showTopGameControlPill_) presentOrUpdateTopControlPill(label);
    hintWindowOnce(window, label);
    // A remembered pid keeps the poll from pulling a game back in after the user has left the
    // mode.
    if (!autoFullScreenClassicGames_ || isGameCinemaActive_ || autoFullScreenedPIDs_.contains(window.pid) ||
        userDismissedFullScreenPIDs_.contains(window.pid)) {
        return;
    }
    const std::vector<platform::ScreenRecord> all = screens();
    std::optional<platform::ScreenRecord> screen = screenContaining(all, window);
    if (!screen) screen = mainScreen(all);
    const std::optional<ScreenSize> size =
        screen ? std::optional<ScreenSize>(ScreenSize{static_cast<double>(screen->geometry.width),
                                                      static_cast<double>(screen->geometry.height)})
               : std::nullopt;
    if (!qualifiesForAmbientCinema(window, size)) return;
    // Noted only once the window qualifies, so one that does not yet is judged again at the next
    // poll, 2.2 s later.
    autoFullScreenedPIDs_.insert(window.pid);
    std::vector<std::string> tokens;
    // These become watchedTokens_, by which the watch tick finds the window again; the label joins
    // the window's own names, and empty strings are left out.
    for (const std::string& token : {window.ownerName, window.title, label.toStdString()}) {
        if (!token.empty()) tokens.push_back(token);
    }
    enterGameCinemaFullScreen(window, tokens, label);
}

// autoLaunchTask_ holds either the next search or the confirming look, so one cancel stops the
// wait in both phases.
void GameFullScreenController::cancelLaunchWait() {
    if (autoLaunchTask_ != 0) services_.ticker->cancel(autoLaunchTask_);
    autoLaunchTask_ = 0;
}

void GameFullScreenController::scheduleAutoFullScreenForClassicLaunch(const std::vector<std::string>& tokens,
                                                                      const QString& gameTitle) {
    // A new launch replaces the wait for the previous one. Tokens and label are set even when
    // automatic full screen is off, because the ambient poll uses them too.
    cancelLaunchWait();
    watchedTokens_ = tokens;
    setActiveGameLabel(gameTitle);
    if (showStartupShortcutHint_) showShortcutToast(gameTitle);
    if (!autoFullScreenClassicGames_) return;
    autoLaunchTask_ = services_.ticker->after(kLaunchSearchPause,
                                              [this, tokens, gameTitle] { launchWaitAttempt(1, tokens, gameTitle); });
}

void GameFullScreenController::launchWaitAttempt(int attempt, std::vector<std::string> tokens, QString title) {
    autoLaunchTask_ = 0;
    // A window that appears 2 s after the launch is missed at 0.75 s and 1.5 s, found by attempt 3
    // at 2.25 s and confirmed at 2.6 s.
    if (!findGameWindow(tokens)) {
        if (attempt >= kLaunchSearches) return;  // about 30 s: the ambient monitor takes over from here
        autoLaunchTask_ = services_.ticker->after(
            kLaunchSearchPause, [this, attempt, tokens, title] { launchWaitAttempt(attempt + 1, tokens, title); });
        return;
    }
    // A window that is still there a moment later: not a splash screen closing.
    autoLaunchTask_ = services_.ticker->after(kConfirmPause, [this, tokens, title] {
        autoLaunchTask_ = 0;
        const std::optional<DiscoveredGameWindow> window = findGameWindow(tokens);
        if (!window) return;
        // Marks the process as handled, so the ambient poll does not enter it again once the user
        // leaves.
        autoFullScreenedPIDs_.insert(window->pid);
        enterGameCinemaFullScreen(*window, tokens, title);
    });
}

}  // namespace tolvane::app::cinema
