#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/cinema/CinemaOverlays.h"
#include "app/cinema/GameWindowRules.h"
#include "app/cinema/StudioWindow.h"
#include "app/cinema/Ticker.h"
#include "app/platform/windows/GlobalHotKey.h"
#include "app/platform/windows/WindowService.h"

namespace tolvane::app::cinema {

// What the controller works with, so tests can hand it a written-down desktop and a clock of their own.
struct CinemaServices {
    std::shared_ptr<platform::WindowService> windows;
    std::shared_ptr<Ticker> ticker;
    std::unique_ptr<CinemaOverlays> overlays;
    std::unique_ptr<StudioWindow> studioWindow;
    // Takes the global Ctrl+Alt+S; null when it cannot be had. Its `pressed` signal toggles the quick menu.
    std::function<std::unique_ptr<platform::GlobalHotKey>()> grabHotKey;
    // Whether the process is ours to end (started here, or a Wine process of the chosen bottle, of this user).
    std::function<bool(std::int32_t pid)> isOurProcess;
    std::function<bool(std::int32_t pid)> isAlive;
    std::function<bool(std::int32_t pid)> terminate;
    std::function<void()> openHomeFolder;
    std::int32_t ownPid = 0;
    // An X11 session: without one the controller acts as in a headless run.
    bool windowSystem = false;
    std::string displayName;  // for the display journal
    std::filesystem::path displayJournal;

    // The desktop this process runs on; without an X11 session, or in a headless start mode, withoutDesktop().
    static CinemaServices system();
    // A desktop with no windows, screens, overlays or hot key: the controller acts as in a headless run.
    static CinemaServices withoutDesktop();
};

// Presents a running game in the cinema mode: a black backdrop directly behind its window on its screen, the
// screen's mode fitted to the window, the window centred; with a control pill, a start-up hint, a quick menu
// on Ctrl+Alt+S and the actions behind them. Lives on the GUI thread for the whole run.
class GameFullScreenController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isTolvaneFullScreen READ isTolvaneFullScreen NOTIFY isTolvaneFullScreenChanged)
    Q_PROPERTY(bool isGameCinemaActive READ isGameCinemaActive NOTIFY isGameCinemaActiveChanged)
    Q_PROPERTY(bool isQuickMenuVisible READ isQuickMenuVisible NOTIFY isQuickMenuVisibleChanged)
    Q_PROPERTY(QString activeGameLabel READ activeGameLabelText NOTIFY activeGameLabelChanged)
    Q_PROPERTY(
        QString detectedExternalGameName READ detectedExternalGameNameText NOTIFY detectedExternalGameNameChanged)
    Q_PROPERTY(QString lastStatusNote READ lastStatusNoteText NOTIFY lastStatusNoteChanged)
    Q_PROPERTY(bool autoFullScreenClassicGames READ autoFullScreenClassicGames WRITE setAutoFullScreenClassicGames
                   NOTIFY autoFullScreenClassicGamesChanged)
    Q_PROPERTY(bool fitDisplayResolutionToGame READ fitDisplayResolutionToGame WRITE setFitDisplayResolutionToGame
                   NOTIFY fitDisplayResolutionToGameChanged)
    Q_PROPERTY(bool showTopGameControlPill READ showTopGameControlPill WRITE setShowTopGameControlPill NOTIFY
                   showTopGameControlPillChanged)
    Q_PROPERTY(bool globalQuickMenuEnabled READ globalQuickMenuEnabled WRITE setGlobalQuickMenuEnabled NOTIFY
                   globalQuickMenuEnabledChanged)
    Q_PROPERTY(bool showStartupShortcutHint READ showStartupShortcutHint WRITE setShowStartupShortcutHint NOTIFY
                   showStartupShortcutHintChanged)
    Q_PROPERTY(QString shortcutText READ shortcutText CONSTANT)

public:
    explicit GameFullScreenController(CinemaServices services, QObject* parent = nullptr);
    ~GameFullScreenController() override;

    // The headless start modes of the environment (automatic tests, benchmark-only, screenshot rendering).
    static bool isHeadlessCLI();

    bool isTolvaneFullScreen() const { return isTolvaneFullScreen_; }
    bool isGameCinemaActive() const { return isGameCinemaActive_; }
    bool isQuickMenuVisible() const { return isQuickMenuVisible_; }
    const std::optional<QString>& activeGameLabel() const { return activeGameLabel_; }
    const std::optional<QString>& detectedExternalGameName() const { return detectedExternalGameName_; }
    const std::optional<QString>& lastStatusNote() const { return lastStatusNote_; }
    QString activeGameLabelText() const { return activeGameLabel_.value_or(QString()); }
    QString detectedExternalGameNameText() const { return detectedExternalGameName_.value_or(QString()); }
    QString lastStatusNoteText() const { return lastStatusNote_.value_or(QString()); }
    QString shortcutText() const;

    bool autoFullScreenClassicGames() const { return autoFullScreenClassicGames_; }
    bool fitDisplayResolutionToGame() const { return fitDisplayResolutionToGame_; }
    bool showTopGameControlPill() const { return showTopGameControlPill_; }
    bool globalQuickMenuEnabled() const { return globalQuickMenuEnabled_; }
    bool showStartupShortcutHint() const { return showStartupShortcutHint_; }
    void setAutoFullScreenClassicGames(bool value);
    void setFitDisplayResolutionToGame(bool value);
    void setShowTopGameControlPill(bool value);
    void setGlobalQuickMenuEnabled(bool value);
    void setShowStartupShortcutHint(bool value);

    // The store's two ways back in: its stop path, and cancelling the launch countdown.
    std::function<void()> onRequestStopTrackedGame;
    std::function<void()> onRequestOpenTolvane;

    // Entering and leaving.
    void enterGameCinemaFullScreen(const DiscoveredGameWindow& window, const std::vector<std::string>& tokens,
                                   const QString& label);

    // The wait for a launched game's window (40 searches 0.75 s apart).
    void scheduleAutoFullScreenForClassicLaunch(const std::vector<std::string>& tokens, const QString& gameTitle);

    // User actions.
    QString toggleActiveGameFullScreen(const std::vector<std::string>& tokens, const std::optional<QString>& gameTitle);

    // Window searches over the window service's list.
    std::optional<DiscoveredGameWindow> findGameWindow(const std::vector<std::string>& tokens);
    std::optional<DiscoveredGameWindow> findAmbientWineGameWindow(const std::vector<std::string>& tokens);

    // The monitors' work, run by their timers.
    void pollAmbientWindows();
    void handleCinemaWatchTick();
    void handleScreenParametersChanged();
    // The application quits: timers, toast, cinema mode, pill, menu and hot key go.
    void prepareForQuit();

    // Read by tests and the overlays.
    const std::optional<DiscoveredGameWindow>& detectedRunningGameWindow() const { return detectedRunningGameWindow_; }
    const std::vector<std::string>& watchedTokens() const { return watchedTokens_; }
    const std::set<std::int32_t>& userDismissedFullScreenPIDs() const { return userDismissedFullScreenPIDs_; }
    const std::set<std::int32_t>& autoFullScreenedPIDs() const { return autoFullScreenedPIDs_; }
    const std::set<std::int32_t>& hintedPIDs() const { return hintedPIDs_; }
    bool hasHotKey() const { return hotKey_ != nullptr; }
    bool isAmbientMonitorRunning() const { return ambientTimer_ != 0; }
    bool isLaunchWaitRunning() const { return autoLaunchTask_ != 0; }
    std::optional<std::string> savedScreenName() const { return savedScreen_; }

public slots:
    // The actions the shell, the store and the overlay views' controls call. quickMenuLostFocus: the quick
    // menu lost the keyboard.
    void exitGameCinemaFullScreen();
    // The start-up hint of a launch, shown before its window exists: the first game window found afterwards
    // counts as hinted, so one launch shows the hint once.
    void showShortcutToast(const QString& gameTitle);
    void presentQuickActionMenu();
    void dismissQuickActionMenu();
    void minimizeGameToFinder();
    void closeActiveGame();
    void bringTolvaneForward();
    void ensureTolvaneFullScreen();
    // Brings the main window forward and into the desktop's full screen, or out of it.
    void toggleTolvaneFullScreen();
    void ensureMainWindowSupportsFullScreen();
    void recenterFromBackdrop();
    void exitFromBackdrop();
    void toggleFromPill();
    void toggleFromQuickMenu();
    void quickMenuLostFocus();

signals:
    void isTolvaneFullScreenChanged();
    void isGameCinemaActiveChanged();
    void isQuickMenuVisibleChanged();
    void activeGameLabelChanged();
    void detectedExternalGameNameChanged();
    void lastStatusNoteChanged();
    void autoFullScreenClassicGamesChanged();
    void fitDisplayResolutionToGameChanged();
    void showTopGameControlPillChanged();
    void globalQuickMenuEnabledChanged();
    void showStartupShortcutHintChanged();

private slots:
    void toggleQuickMenuFromHotKey();
    // The main window went into or out of its own full screen (a unique connection needs a member slot).
    void studioWindowStateChanged(Qt::WindowState state);

private:
    bool headless() const;
    void setTolvaneFullScreen(bool value);
    void setCinemaActive(bool value);
    void setQuickMenuVisible(bool value);
    void setActiveGameLabel(std::optional<QString> value);
    void setDetectedExternalGameName(std::optional<QString> value);
    void setLastStatusNote(std::optional<QString> value);
    QString currentLabel() const;

    // Screens and the display mode.
    std::vector<platform::ScreenRecord> screens();
    std::optional<platform::ScreenRecord> screenContaining(const std::vector<platform::ScreenRecord>& screens,
                                                           const DiscoveredGameWindow& window) const;
    std::optional<platform::ScreenRecord> mainScreen(const std::vector<platform::ScreenRecord>& screens) const;
    std::optional<platform::ScreenRecord> activeOverlayScreen();
    platform::DesktopRect overlayFrame();
    void saveDisplayMode(const platform::ScreenRecord& screen);
    void restoreSavedDisplayMode();
    void applyBestDisplayModeIfNeeded(double width, double height);
    bool switchMode(const std::string& screenName, std::uint32_t modeID);

    // The overlays.
    void presentShortcutToast(const QString& label);
    // The hint for a game window's process, once a process and not again for the window of a hinted launch.
    void hintWindowOnce(const DiscoveredGameWindow& window, const QString& label);
    void presentOrUpdateBackdrop(const QString& label);
    void presentOrUpdateTopControlPill(const QString& label);
    void hideTopControlPill();
    void centerAndFocusGameWindow(const DiscoveredGameWindow& window);
    void activateGame(const DiscoveredGameWindow& window);
    void requestNativeFullScreen(const DiscoveredGameWindow& window, const std::vector<std::string>& tokens,
                                 const QString& label);

    // The hot key.
    void registerGlobalHotKeyIfAllowed();
    void removeGlobalHotKey();

    // The monitors.
    void startAmbientWineGameMonitor();
    void armAmbientTimer();
    void armWatchTimer();
    void pruneDeadPIDs();
    void launchWaitAttempt(int attempt, std::vector<std::string> tokens, QString title);
    void cancelLaunchWait();
    void observeApplication();

    std::vector<DiscoveredGameWindow> windowList();
    std::vector<std::string> pillTokens(const std::optional<DiscoveredGameWindow>& window, const QString& label) const;

    CinemaServices services_;

    bool isTolvaneFullScreen_ = false;
    bool isGameCinemaActive_ = false;
    bool isQuickMenuVisible_ = false;
    std::optional<QString> activeGameLabel_;
    std::optional<QString> detectedExternalGameName_;
    std::optional<QString> lastStatusNote_;
    bool autoFullScreenClassicGames_ = true;
    bool fitDisplayResolutionToGame_ = true;
    bool showTopGameControlPill_ = true;
    bool globalQuickMenuEnabled_ = true;
    bool showStartupShortcutHint_ = true;

    bool pillShown_ = false;
    bool backdropShown_ = false;
    std::uint64_t backdropWindowId_ = 0;
    std::optional<platform::DisplayModeRecord> savedDisplayMode_;
    std::optional<std::string> savedScreen_;
    std::vector<std::string> watchedTokens_;
    ScreenSize lastFittedWindowSize_{};
    int missingWindowTicks_ = 0;
    std::optional<DiscoveredGameWindow> detectedRunningGameWindow_;
    std::optional<DiscoveredGameWindow> quickMenuWindow_;
    std::set<std::int32_t> hintedPIDs_;
    bool launchHintShown_ = false;  // a launch showed the hint and its window has not been found yet
    std::set<std::int32_t> autoFullScreenedPIDs_;
    std::set<std::int32_t> userDismissedFullScreenPIDs_;
    Ticker::Id watchTimer_ = 0;
    Ticker::Id ambientTimer_ = 0;
    Ticker::Id autoLaunchTask_ = 0;
    Ticker::Id toastDismissTask_ = 0;
    std::unique_ptr<platform::GlobalHotKey> hotKey_;
    std::uint64_t nativeRequestGeneration_ = 0;
};

}  // namespace tolvane::app::cinema
