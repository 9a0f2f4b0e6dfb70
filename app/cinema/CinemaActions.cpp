// The user's actions on a running game: the full-screen toggle, the quick menu and its hot key, hiding,
// closing, bringing the application forward, and centring the game on the cinema screen.
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <array>
#include <thread>

#include "app/cinema/GameFullScreenController.h"
#include "app/cinema/ShortcutText.h"
#include "core/text/PlatformWording.h"
#include "core/text/SimpleCase.h"

namespace tolvane::app::cinema {
namespace {

// Smallest area that centring reckons with. It is a floor for the screen's size, not the window's:
// a screen reported as 0 wide at x 0 counts as 640, so a 600 wide window lands at x = 20.
constexpr int kMinimumCentringWidth = 640;
constexpr int kMinimumCentringHeight = 480;
// How long a window manager gets to show a window full screen before the cinema mode is used instead.
constexpr auto kFullScreenAnswerTime = std::chrono::milliseconds(3000);
// Pause between two reads of the window's state. With the 3000 ms limit above, a window that never
// turns full screen is read about 60 times.
constexpr auto kFullScreenPollStep = std::chrono::milliseconds(50);

// Owners that closing never ends, even when a search matched one of their windows.
constexpr std::array<std::string_view, 8> kProtectedOwners = {
    "steam.exe", "tolvane", "finder", "dock", "loginwindow", "windowserver", "systemuiserver", "controlcenter"};

QString shortcut() { return QString::fromLatin1(kQuickMenuShortcut); }

// The wording is adapted before the label goes in, so a game's title is never reworded. Both
// values go through one arg() call because chained calls would also replace a "%2" inside a title.
QString cinemaSentence(const QString& label) {
    return QString::fromStdString(
               text::platformWording(
                   "Cinema Full Screen active for %1 — press %2 anytime for Finder, Full Screen, or Close."))
        .arg(label, shortcut());
}

// Carries over only the fields that identify the window; the others keep the defaults of
// WindowRecord.
platform::WindowRecord recordOf(const DiscoveredGameWindow& window) {
    platform::WindowRecord record;
    record.id = window.windowID;
    record.pid = window.pid;
    record.ownerName = window.ownerName;
    record.title = window.title;
    return record;
}

}  // namespace

// Search words for a toggle. The watched tokens win whenever there are some; otherwise the
// window's owner and the label are used, without empty ones. With no window and the label "Foo"
// the result is {"Foo"}, and with neither it is empty.
std::vector<std::string> GameFullScreenController::pillTokens(const std::optional<DiscoveredGameWindow>& window,
                                                              const QString& label) const {
    if (!watchedTokens_.empty()) return watchedTokens_;
    std::vector<std::string> tokens;
    for (const std::string& token : {window ? window->ownerName : std::string(), label.toStdString()}) {
        if (!token.empty()) tokens.push_back(token);
    }
    return tokens;
}

// --- the hot key -------------------------------------------------------------------------------------------

void GameFullScreenController::registerGlobalHotKeyIfAllowed() {
    // A key already held ends the call here, so repeated calls neither grab it twice nor connect
    // the signal twice, which would open and close the menu on one press.
    if (headless() || hotKey_ || !services_.grabHotKey) return;
    // Held by another program: no hot key and nothing to report; the pill and the menus still open the menu.
    hotKey_ = services_.grabHotKey();
    if (!hotKey_) return;
    connect(hotKey_.get(), &platform::GlobalHotKey::pressed, this,
            &GameFullScreenController::toggleQuickMenuFromHotKey);
}

// Clearing the pointer also lets registerGlobalHotKeyIfAllowed grab the key again, since that
// returns early while one is held.
void GameFullScreenController::removeGlobalHotKey() { hotKey_.reset(); }

void GameFullScreenController::toggleQuickMenuFromHotKey() {
    if (isQuickMenuVisible_) {
        dismissQuickActionMenu();
    } else {
        presentQuickActionMenu();
    }
}

// --- the quick menu ----------------------------------------------------------------------------------------

void GameFullScreenController::presentQuickActionMenu() {
    if (headless() || !services_.overlays) return;
    // The window is kept in a member because toggleFromQuickMenu needs it after the menu has
    // closed. A new search runs only when no running game has been detected.
    quickMenuWindow_ = detectedRunningGameWindow_ ? detectedRunningGameWindow_ : findGameWindow(watchedTokens_);
    // The label comes from the first source that has one: the active game, then the detected
    // external game, then the window's own title. "Active Game" is what remains when all three are
    // missing.
    QString label = QStringLiteral("Active Game");
    if (activeGameLabel_) {
        label = *activeGameLabel_;
    } else if (detectedExternalGameName_) {
        label = *detectedExternalGameName_;
    } else if (quickMenuWindow_) {
        label = QString::fromStdString(friendlyTitle(*quickMenuWindow_));
    }
    const platform::DesktopRect screen = overlayFrame();
    // 230 and 168 are half of the menu's 460 by 336, which centres it. On a 1920 by 1080 screen at
    // the origin it starts at 730, 372. Adding screen.x and screen.y keeps it on the right screen
    // when that one does not start at 0, 0.
    const platform::DesktopRect frame{screen.x + screen.width / 2 - 230, screen.y + screen.height / 2 - 168, 460, 336};
    // The second value is true for a window or an active label; a detected external name without a
    // window does not set it.
    services_.overlays->presentQuickMenu(
        frame, {label, quickMenuWindow_.has_value() || activeGameLabel_.has_value(), isGameCinemaActive_});
    setQuickMenuVisible(true);
}

void GameFullScreenController::dismissQuickActionMenu() {
    if (services_.overlays) services_.overlays->hideQuickMenu();
    setQuickMenuVisible(false);
    // Gives the focus back to the game while cinema mode lasts. Callers that go on to leave cinema
    // mode dismiss the menu first, so this still runs for them.
    if (isGameCinemaActive_ && detectedRunningGameWindow_) activateGame(*detectedRunningGameWindow_);
}

void GameFullScreenController::quickMenuLostFocus() {
    // The dismissal goes through the ticker instead of running inside the focus handler.
    // Visibility is checked when the callback runs, so a menu closed in the meantime by one of its
    // own actions is not dismissed a second time.
    services_.ticker->after(std::chrono::milliseconds(0), [this] {
        if (isQuickMenuVisible_) dismissQuickActionMenu();
    });
}

void GameFullScreenController::toggleFromQuickMenu() {
    dismissQuickActionMenu();
    const QString label = currentLabel();
    // Uses the window remembered when the menu opened, so the toggle aims at the game the menu was
    // showing.
    toggleActiveGameFullScreen(pillTokens(quickMenuWindow_, label), label);
}

// --- the toggle --------------------------------------------------------------------------------------------

QString GameFullScreenController::toggleActiveGameFullScreen(const std::vector<std::string>& tokens,
                                                             const std::optional<QString>& gameTitle) {
    // While cinema mode is on, the toggle only ever leaves it; the tokens and title passed in are
    // not looked at.
    if (isGameCinemaActive_) {
        // The process id is marked as dismissed by the user. Asking for full screen again through
        // this method removes the mark.
        if (detectedRunningGameWindow_) userDismissedFullScreenPIDs_.insert(detectedRunningGameWindow_->pid);
        exitGameCinemaFullScreen();
        return QStringLiteral("Exited Cinema Full Screen.");
    }
    const std::optional<DiscoveredGameWindow> window = findGameWindow(tokens);
    if (!window) {
        toggleTolvaneFullScreen();
        return QStringLiteral("Toggled Tolvane Studio Full Screen.");
    }
    // An explicit request overrides an earlier dismissal of the same process.
    userDismissedFullScreenPIDs_.erase(window->pid);
    const QString label =
        gameTitle && !gameTitle->isEmpty() ? *gameTitle : QString::fromStdString(friendlyTitle(*window));
    // Windows program windows go straight to cinema mode. Other windows are first asked to go full
    // screen natively and get cinema mode only if that fails.
    if (isWindowsProgramWindow(*window)) {
        enterGameCinemaFullScreen(*window, tokens, label);
        const QString sentence = cinemaSentence(label);
        setLastStatusNote(sentence);
        return sentence;
    }
    // Returns before the outcome is known, so the sentence below says "Entering"; the final result
    // arrives later as a status note.
    requestNativeFullScreen(*window, tokens, label);
    return QStringLiteral("Entering Full Screen for %1…").arg(label);
}

void GameFullScreenController::requestNativeFullScreen(const DiscoveredGameWindow& window,
                                                       const std::vector<std::string>& tokens, const QString& label) {
    // Only the state is added (a toggle could take a window that is full screen already out of it); whether
    // the window manager set it is read back off the GUI thread, and only a set state counts as entered.
    std::shared_ptr<platform::WindowService> windows = services_.windows;
    const std::uint64_t id = window.windowID;
    // The controller may be destroyed while the thread waits. The guarded pointer then turns null,
    // and it is read only in the callback queued for the GUI thread.
    QPointer<GameFullScreenController> self(this);
    // Everything is captured by value because the detached thread outlives this call and its
    // reference parameters. The shared pointer keeps the window service alive for as long as the
    // thread uses it.
    std::thread([windows, id, self, window, tokens, label] {
        bool entered = false;
        // A refused request skips the wait, and the callback goes directly to cinema mode.
        if (windows->requestFullScreen(id)) {
            const auto deadline = std::chrono::steady_clock::now() + kFullScreenAnswerTime;
            // The state is read before the clock, so it is read at least once and the last answer
            // is the one kept in `entered`.
            while (!(entered = windows->hasFullScreenState(id)) && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(kFullScreenPollStep);
            }
        }
        // Posted to the application object, not to the controller, because the controller may no
        // longer exist when the thread gets here.
        QMetaObject::invokeMethod(
            qApp,
            [self, window, tokens, label, entered] {
                if (!self) return;
                if (entered) {
                    self->activateGame(window);
                    self->setLastStatusNote(
                        QString::fromStdString(text::platformWording("Entered native macOS Full Screen for %1."))
                            .arg(label));
                    return;
                }
                self->enterGameCinemaFullScreen(window, tokens, label);
                self->setLastStatusNote(cinemaSentence(label));
            },
            Qt::QueuedConnection);
    }).detach();
}

// --- hiding, closing, bringing forward ---------------------------------------------------------------------

void GameFullScreenController::minimizeGameToFinder() {
    dismissQuickActionMenu();
    const std::optional<DiscoveredGameWindow> window =
        detectedRunningGameWindow_ ? detectedRunningGameWindow_ : findGameWindow(watchedTokens_);
    // Marked before cinema mode ends, as in the other ways out of it that the user can take.
    if (window) userDismissedFullScreenPIDs_.insert(window->pid);
    exitGameCinemaFullScreen();
    if (window) services_.windows->iconify(window->windowID);
    if (services_.openHomeFolder) services_.openHomeFolder();
    setLastStatusNote(
        QString::fromStdString(text::platformWording("Minimized game and switched to Finder (press %1 to jump back)."))
            .arg(shortcut()));
}

void GameFullScreenController::closeActiveGame() {
    dismissQuickActionMenu();
    // A copy is taken before the member is reset below, since the checks and the closing further
    // down still need the window's id, process and owner.
    const std::optional<DiscoveredGameWindow> window =
        detectedRunningGameWindow_ ? detectedRunningGameWindow_ : findGameWindow(watchedTokens_);
    detectedRunningGameWindow_.reset();
    setDetectedExternalGameName(std::nullopt);
    exitGameCinemaFullScreen();
    hideTopControlPill();
    // The tracked game's stop request goes out whatever the window checks below decide.
    if (onRequestStopTrackedGame) onRequestStopTrackedGame();

    // The protected list is in lower case and compared as whole names: "Finder" becomes "finder"
    // and is protected, while "steam" alone does not match "steam.exe". Without a window the owner
    // is empty and matches nothing.
    const std::string owner = window ? text::simpleLowercased(window->ownerName) : std::string();
    const bool protectedOwner =
        std::find(kProtectedOwners.begin(), kProtectedOwners.end(), owner) != kProtectedOwners.end();
    if (window && window->pid > 0 && window->pid != services_.ownPid && !protectedOwner) {
        // The window must still be there and still belong to the same process, and that process must be one
        // of ours: a search by name alone could have matched anybody's window.
        const std::vector<platform::WindowRecord> now = services_.windows->windowsFrontToBack();
        // Id and process must both match, because a window id can be given to another program's
        // window once the first has closed.
        const bool same = std::any_of(now.begin(), now.end(), [&](const platform::WindowRecord& record) {
            return record.id == window->windowID && record.pid == window->pid;
        });
        // Without an isOurProcess service the answer counts as no, and nothing is closed or ended.
        if (same && services_.isOurProcess && services_.isOurProcess(window->pid)) {
            // The window is asked to close first; the process is then ended without waiting for an
            // answer.
            services_.windows->requestClose(window->windowID);
            if (services_.terminate) services_.terminate(window->pid);
        }
    }
    setLastStatusNote(
        QString::fromStdString(text::platformWording("Closed active game and restored your Mac display.")));
}

void GameFullScreenController::bringTolvaneForward() {
    dismissQuickActionMenu();
    if (isGameCinemaActive_) {
        if (detectedRunningGameWindow_) userDismissedFullScreenPIDs_.insert(detectedRunningGameWindow_->pid);
        exitGameCinemaFullScreen();
    }
    if (onRequestOpenTolvane) onRequestOpenTolvane();
    if (services_.studioWindow) services_.studioWindow->bringForward();
}

// Changes nothing on the window: it only copies the window's real state into the controller, which
// may lag behind when full screen was switched elsewhere.
void GameFullScreenController::ensureMainWindowSupportsFullScreen() {
    if (services_.studioWindow && services_.studioWindow->exists()) {
        setTolvaneFullScreen(services_.studioWindow->isFullScreen());
    }
}

void GameFullScreenController::toggleTolvaneFullScreen() {
    if (!services_.studioWindow || !services_.studioWindow->exists()) return;
    ensureMainWindowSupportsFullScreen();
    services_.studioWindow->bringForward();
    services_.studioWindow->setFullScreen(!services_.studioWindow->isFullScreen());
    // The state is read back from the window, not assumed from the request.
    setTolvaneFullScreen(services_.studioWindow->isFullScreen());
}

void GameFullScreenController::ensureTolvaneFullScreen() {
    if (headless() || !services_.studioWindow) return;
    ensureMainWindowSupportsFullScreen();
    services_.studioWindow->bringForward();
    // Unlike the toggle, this only ever enters full screen, so calling it repeatedly is harmless.
    if (!services_.studioWindow->isFullScreen()) services_.studioWindow->setFullScreen(true);
    setTolvaneFullScreen(services_.studioWindow->isFullScreen());
}

// --- the overlay views' controls ---------------------------------------------------------------------------

void GameFullScreenController::recenterFromBackdrop() {
    // Searches again so that centring works with the window's present size, not with the one
    // stored at detection.
    if (const std::optional<DiscoveredGameWindow> window = findGameWindow(watchedTokens_)) {
        centerAndFocusGameWindow(*window);
    }
}

void GameFullScreenController::exitFromBackdrop() {
    if (detectedRunningGameWindow_) userDismissedFullScreenPIDs_.insert(detectedRunningGameWindow_->pid);
    exitGameCinemaFullScreen();
}

void GameFullScreenController::toggleFromPill() {
    const QString label = currentLabel();
    // Differs from the quick menu's toggle only in its window: the detected game's, not the one
    // remembered when the menu opened.
    toggleActiveGameFullScreen(pillTokens(detectedRunningGameWindow_, label), label);
}

// --- centring ----------------------------------------------------------------------------------------------

void GameFullScreenController::centerAndFocusGameWindow(const DiscoveredGameWindow& window) {
    const std::vector<platform::ScreenRecord> all = screens();
    std::optional<platform::ScreenRecord> screen = mainScreen(all);
    for (const platform::ScreenRecord& candidate : all) {
        // A saved screen that is connected replaces the main one; if its name is not found, the
        // main screen stays.
        if (savedScreen_ && candidate.name == *savedScreen_) screen = candidate;
    }
    const platform::DesktopRect area = screen ? screen->geometry
                                              : platform::DesktopRect{0, 0, static_cast<int>(kFallbackScreenSize.width),
                                                                      static_cast<int>(kFallbackScreenSize.height)};
    const int width = std::max(area.width, kMinimumCentringWidth);
    const int height = std::max(area.height, kMinimumCentringHeight);
    // Never left of or above the screen's origin: a window larger than the screen starts at its corner.
    const int x = std::max(area.x, static_cast<int>(area.x + (width - window.width) * 0.5));
    // A 1280 by 720 window on a 1920 by 1080 screen at the origin goes to 320, 180. One 1440 high
    // would give y = -180, which is raised to 0.
    const int y = std::max(area.y, static_cast<int>(area.y + (height - window.height) * 0.5));
    // Only the position changes; the window keeps its size.
    services_.windows->moveWindow(window.windowID, x, y);
    // The backdrop is put directly under the game so that it covers the desktop but not the game.
    // This comes before the activation, which gives the game the focus last.
    if (backdropShown_ && backdropWindowId_ != 0) {
        services_.windows->restackBelow(backdropWindowId_, window.windowID);
    }
    activateGame(window);
}

void GameFullScreenController::activateGame(const DiscoveredGameWindow& window) {
    services_.windows->activate(recordOf(window));
}

}  // namespace tolvane::app::cinema
