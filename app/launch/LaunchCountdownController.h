#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/library/SteamGame.h"
#include "core/catalogue/LaunchPhase.h"

namespace tolvane::app::launch {

// The countdown of a launch: an estimate of how long the launcher and the game take (calibrated per game,
// then learned per launch key), a one-second tick, the stage the launch is in, the reported launch phases, a
// time-out, and, once the game is up, the minimising of our own windows after three seconds so the game is in
// front. Texts are built here, so the banner and the header only show them. GUI thread.
class LaunchCountdownController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive NOTIFY changed)
    Q_PROPERTY(QString gameTitle READ gameTitle NOTIFY changed)
    Q_PROPERTY(QString launcherLabel READ launcherLabel NOTIFY changed)
    Q_PROPERTY(QString stage READ stageName NOTIFY changed)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY changed)
    Q_PROPERTY(int elapsedSeconds READ elapsedSeconds NOTIFY changed)
    Q_PROPERTY(int totalEstimatedSeconds READ totalEstimatedSeconds NOTIFY changed)
    Q_PROPERTY(int launcherEstimatedSeconds READ launcherEstimatedSeconds NOTIFY changed)
    Q_PROPERTY(int timeoutSeconds READ timeoutSeconds NOTIFY changed)
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY changed)
    Q_PROPERTY(bool didAutoMinimize READ didAutoMinimize NOTIFY changed)
    Q_PROPERTY(bool autoMinimizeEnabled READ autoMinimizeEnabled WRITE setAutoMinimizeEnabled NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString formattedRemaining READ formattedRemaining NOTIFY changed)
    Q_PROPERTY(QString formattedElapsed READ formattedElapsed NOTIFY changed)
    Q_PROPERTY(QString formattedTotalEstimate READ formattedTotalEstimate NOTIFY changed)
    Q_PROPERTY(QString headlineText READ headlineText NOTIFY changed)
    Q_PROPERTY(QString subtitleText READ subtitleText NOTIFY changed)
    Q_PROPERTY(QString compactBadgeText READ compactBadgeText NOTIFY changed)

public:
    struct Stage {
        enum class Kind { idle, startingLauncher, startingGame, stalled, minimizing, timedOut, ready };
        Kind kind = Kind::idle;
        QString text;         // the headline of the starting stages and of timedOut; the window title when stalled
        QString hint;         // stalled only
        int secondsLeft = 0;  // minimizing only

        friend bool operator==(const Stage&, const Stage&) = default;
    };

    struct Estimate {
        QString launcher;
        int launcherSeconds = 0;
        int totalSeconds = 0;
        int timeoutSeconds = 0;

        friend bool operator==(const Estimate&, const Estimate&) = default;
    };

    struct Sources {
        // Seconds of a steady clock (the launch is measured on it, not on the wall clock); none: the system's.
        std::function<double()> uptime;
        // Minimises our normal windows: visible, ordinary top-level windows that are neither full screen nor
        // one of the cinema mode's overlays. None: nothing is minimised.
        std::function<void()> minimizeWindows;
        std::chrono::milliseconds tickInterval{1000};

        static Sources system();
    };

    explicit LaunchCountdownController(Sources sources = Sources::system(), QObject* parent = nullptr);

    bool isActive() const { return isActive_; }
    QString gameTitle() const { return gameTitle_; }
    QString launcherLabel() const { return launcherLabel_; }
    const Stage& stage() const { return stage_; }
    QString stageName() const;
    int secondsLeft() const { return stage_.kind == Stage::Kind::minimizing ? stage_.secondsLeft : 0; }
    int elapsedSeconds() const { return elapsedSeconds_; }
    int totalEstimatedSeconds() const { return totalEstimatedSeconds_; }
    int launcherEstimatedSeconds() const { return launcherEstimatedSeconds_; }
    int timeoutSeconds() const { return timeoutSeconds_; }
    int remainingSeconds() const { return totalEstimatedSeconds_ - elapsedSeconds_; }
    bool didAutoMinimize() const { return didAutoMinimize_; }
    bool autoMinimizeEnabled() const { return autoMinimizeEnabled_; }
    // Publishes and stores the choice (publishes only, while screenshots are drawn).
    void setAutoMinimizeEnabled(bool enabled);
    // While the screenshot renderer draws, our windows are never minimised and no preference is written.
    void setDrawingShots(bool drawing) { drawingShots_ = drawing; }
    bool isTicking() const { return timer_.isActive(); }

    double progress() const;
    QString formattedRemaining() const;
    QString formattedElapsed() const;
    QString formattedTotalEstimate() const;
    QString headlineText() const;
    QString subtitleText() const;
    // Empty while no countdown is active, and in the idle and ready stages.
    QString compactBadgeText() const;

    void beginSteamLaunch(const SteamGame& game, bool steamAlreadyRunning);
    void beginDirectLaunch(const QString& title, const QString& launcher, bool isNativeProgram);
    // Moves the stage as a reported launch phase says; nothing while no countdown is active.
    void update(const catalogue::LaunchPhase& phase);
    void markGameReadyAndScheduleMinimize();
    Q_INVOKABLE void keepWindowOpen();
    Q_INVOKABLE void minimizeTolvaneNow();
    Q_INVOKABLE void cancel();
    // The screenshot run's launch in progress: the timer stopped and fixed values (the title given, the Rockstar
    // launcher, whole-number timings, automatic minimising on, the game starting), so the banner and the header's
    // pill show a launch without anything running.
    void seedShowcaseForShots(const QString& gameTitle);
    // One second of the countdown; the controller's own timer calls it.
    void tick();

    // "%d:%02d" of whole minutes and the rest of max(0, seconds).
    static QString minutesAndSeconds(int seconds);
    static Estimate calibratedSteamEstimate(std::uint32_t appID, const QString& gameName, bool steamAlreadyRunning);
    // A learned value counts from 3 to 150 s, and only while the stored value is an object of whole numbers.
    static std::optional<int> learnedDuration(const QString& key);
    // The first measurement as it is, later ones blended 0.6 new to 0.4 stored.
    static void recordLearnedDuration(int measuredSeconds, const QString& key);

signals:
    void changed();

private:
    void startCountdown(const QString& key, const QString& title, const QString& launcher, int launcherEstimate,
                        int totalEstimate, int timeout, bool autoTriggerOnZero);
    void setStage(Stage stage);
    void stopTimer() { timer_.stop(); }
    void performWindowMinimize();

    Sources sources_;
    bool isActive_ = false;
    QString gameTitle_;
    QString launcherLabel_ = QStringLiteral("Steam");
    Stage stage_;
    int elapsedSeconds_ = 0;
    int totalEstimatedSeconds_ = 25;
    int launcherEstimatedSeconds_ = 10;
    int timeoutSeconds_ = 90;
    bool didAutoMinimize_ = false;
    bool autoMinimizeEnabled_ = true;

    std::optional<QString> activeKey_;
    std::optional<double> launchStartedUptime_;
    bool skipMinimizeForCurrentLaunch_ = false;
    bool autoTriggerOnZero_ = false;
    bool drawingShots_ = false;
    QTimer timer_;
};

}  // namespace tolvane::app::launch
