#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "app/engine/ActivityLog.h"
#include "app/engine/EngineServices.h"
#include "app/engine/SteamInstaller.h"
#include "app/host/HostFacts.h"
#include "app/library/SteamGame.h"
#include "app/library/SteamLibrary.h"
#include "app/whisky/WineBottlesPlaces.h"

namespace tolvane::app {

// The application model: which compatibility engine drives Windows games (CrossOver with Steam in the chosen
// bottle, else the Whisky tool, else none), its bottle (the Steam games it finds go to the Steam library), the
// game this model started, and the activity log. Lives on the GUI thread; blocking work runs on worker threads and
// reports back here.
class AppModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(QString phaseMessage READ phaseMessage NOTIFY phaseChanged)
    Q_PROPERTY(QString log READ log NOTIFY logChanged)
    Q_PROPERTY(QString running READ runningName NOTIFY runningChanged)
    Q_PROPERTY(QString bottleName READ bottleNameText NOTIFY bottleNameChanged)
    Q_PROPERTY(bool steamReady READ steamReady NOTIFY steamReadyChanged)
    Q_PROPERTY(QString steamMissingMessage READ steamMissingMessage NOTIFY steamMissingChanged)
    Q_PROPERTY(bool shareLibrary READ shareLibrary WRITE setShareLibrary NOTIFY shareLibraryChanged)
    Q_PROPERTY(bool isCrossOver READ isCrossOver NOTIFY isCrossOverChanged)
    Q_PROPERTY(bool windowsEngineMissing READ windowsEngineMissing NOTIFY windowsEngineMissingChanged)
    Q_PROPERTY(QUrl crossOverPage READ crossOverPage CONSTANT)
    Q_PROPERTY(QUrl whiskyPage READ whiskyPage CONSTANT)
    Q_PROPERTY(QString wineInstallCommand READ wineInstallCommand CONSTANT)

public:
    struct Phase {
        enum class Kind { checking, working, ready, failed };
        Kind kind = Kind::checking;
        QString message;  // for working and failed

        friend bool operator==(const Phase&, const Phase&) = default;
    };

    static const QString kNoEngineMessage;
    static const QString kNoWhiskyBottleMessage;

    // Waits and rounds; tests shorten them.
    struct Timing {
        std::chrono::milliseconds watchInterval{5000};
        std::chrono::milliseconds unnamedGamePause{60000};
        int giveUpCheck = 18;  // a game never seen is given up at this check (counted from 0)
        std::chrono::milliseconds steamPollInterval{2000};
        int steamPollRounds = 90;
        double whiskyCreateTimeoutSeconds = 60;
    };

    explicit AppModel(SteamLibrary& library, EngineServices services = EngineServices::system(),
                      HostFacts host = HostFacts::read(), QObject* parent = nullptr);
    ~AppModel() override;

    void setTiming(const Timing& timing) { timing_ = timing; }
    void setInstallerDownload(const SteamInstaller::Download& download) { download_ = download; }

    const HostFacts& host() const { return host_; }
    const Phase& phase() const { return phase_; }
    QString phaseName() const;
    QString phaseMessage() const { return phase_.message; }
    const std::vector<SteamGame>& games() const { return library_.games(); }
    const std::optional<QString>& running() const { return running_; }
    QString runningName() const { return running_.value_or(QString()); }
    const std::optional<SteamGame>& runningGame() const { return runningGame_; }
    QString log() const { return log_.text(); }
    const std::optional<QString>& bottleName() const { return bottleName_; }
    QString bottleNameText() const { return bottleName_.value_or(QString()); }
    bool steamReady() const { return steamReady_; }
    // Once a detection on the Whisky road has ended with a bottle but without Steam in it (the installation did
    // not bring it), what the shell says until Steam is there, naming the bottle; "" otherwise. Another
    // detection (`bootstrap`) runs the installation again.
    QString steamMissingMessage() const;
    bool isCrossOver() const { return isCrossOver_; }
    // No Windows engine to drive: CrossOver was not detected and the Whisky tool is not an executable file. The
    // tool is looked at on every read; the value is announced again whenever the engine or the phase changes.
    bool windowsEngineMissing() const;
    // The pages offered when no engine is found, as set when the model was made.
    QUrl crossOverPage() const { return crossOverPage_; }
    QUrl whiskyPage() const { return whiskyPage_; }
    // Where the system's wine takes Whisky's place, the command that installs it is offered instead of a page.
    QString wineInstallCommand() const { return whisky::wineInstallCommand(); }
    bool isDetecting() const { return detecting_; }
    bool shareLibrary() const { return shareLibrary_; }
    void setShareLibrary(bool on);

    // Engine detection. Returns at once; `done` runs on the GUI thread when detection has finished, with the
    // phase at ready or failed. A call while a detection runs joins it instead of starting a second one.
    void bootstrap(std::function<void()> done = {});

    // Starts a Steam game in the bottle (nothing without a bottle); with CrossOver the game is then watched.
    void play(const SteamGame& game, const std::vector<std::string>& extraArgs = {},
              std::function<void(const catalogue::LaunchPhase&)> onPhase = {});
    // Follows a game started through CrossOver every watch interval while it runs; replaces any watch.
    void watchCrossOverGame(const SteamGame& game);
    // Ends the game's processes (the running game when none is given). The running state is cleared at once;
    // the processes are looked up and signalled on the background pool, and `done` then runs on the GUI thread
    // with whether one was asked to end.
    void stop(const std::optional<SteamGame>& game, std::function<void(bool ended)> done = {});
    // The running pair (game and name) that the views and the stop read; the store's optimised launch sets it.
    void setRunning(const std::optional<SteamGame>& game);
    // The running name alone (a program started directly); the running game stays as it is.
    void setRunningName(const std::optional<QString>& name);
    void openSteam();
    Q_INVOKABLE void showBottleFolder();

    // Appends one line to the activity log. GUI thread.
    Q_INVOKABLE void note(const QString& line);
    // Appends raw text (the runtime's output) unchanged, within the same bound. GUI thread.
    void appendOutput(const QString& text);

signals:
    void phaseChanged();
    void runningChanged();
    void logChanged();
    void bottleNameChanged();
    void steamReadyChanged();
    void steamMissingChanged();
    void shareLibraryChanged();
    void bootstrapFinished();
    void isCrossOverChanged();
    void windowsEngineMissingChanged();
    // One of our processes of the running game was seen for the first time since its launch (for the Whisky
    // tool, which runs the game itself, when the tool is started).
    void runningGameSeen(quint32 appID);
    // The running game was let go of by a watch or its launch tool, not by a stop: `gameSeen` tells whether
    // one of our processes of the game was ever seen running.
    void runningEnded(quint32 appID, bool gameSeen);
    // The launch tool failed to start the running game (no Steam in the bottle, wine failing): `reason` says why,
    // and the log holds the tool's output. The game is let go of right after, as never seen.
    void launchFailed(quint32 appID, const QString& title, const QString& reason);

private:
    void runDetection();
    void finishDetection();

    void setPhase(Phase phase);
    void setBottleName(std::optional<QString> name);
    void setSteamReady(bool ready);
    void setIsCrossOver(bool isCrossOver);
    void endRunning(bool gameSeen);
    void scheduleWatchCheck(std::uint64_t watch, int check, std::vector<std::string> names, bool seen);

    SteamLibrary& library_;
    EngineServices services_;
    HostFacts host_;
    Timing timing_;
    SteamInstaller::Download download_;
    Phase phase_;
    std::optional<QString> running_;
    std::optional<SteamGame> runningGame_;
    ActivityLog log_;
    std::optional<QString> bottleName_;
    bool steamReady_ = false;
    bool isCrossOver_ = false;
    bool shareLibrary_ = false;
    QUrl crossOverPage_;
    QUrl whiskyPage_;
    bool detecting_ = false;
    std::vector<std::function<void()>> detectionWaiters_;
    // The current watch; a check of an older watch changes nothing.
    std::uint64_t watchGeneration_ = 0;
};

}  // namespace tolvane::app
