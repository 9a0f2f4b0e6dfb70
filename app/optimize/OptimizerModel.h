#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/library/SteamGame.h"
#include "app/library/SteamLibrary.h"
#include "app/optimize/LaunchError.h"
#include "app/optimize/OptimizerRuntime.h"
#include "app/optimize/OptimizerState.h"
#include "core/catalogue/LaunchPhase.h"
#include "core/model/BenchmarkReport.h"
#include "core/model/GameProfile.h"
#include "core/profile/AutoTune.h"

namespace tolvane::app::optimize {

// The optimizer: runs the benchmark, keeps the tuned game profile, picks the Steam game to optimise, writes the
// profile into the game's settings file and launches it (the launcher decides when), lowers the profile after a slow
// run. One instance, owned by the store, on the GUI thread; long work runs on worker threads
// and comes back to the GUI thread. The games and the optimizer's game are the Steam library's; the profile and
// the fill-screen choice persist in the preferences.
class OptimizerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ stateName NOTIFY stateChanged)
    Q_PROPERTY(QString message READ messageText NOTIFY messageChanged)
    Q_PROPERTY(bool launching READ launching NOTIFY launchingChanged)
    Q_PROPERTY(QString launchPhase READ launchPhaseLabel NOTIFY launchPhaseChanged)
    Q_PROPERTY(double launchProgress READ launchProgress NOTIFY launchPhaseChanged)
    Q_PROPERTY(bool fillScreen READ fillScreen WRITE setFillScreen NOTIFY fillScreenChanged)
    Q_PROPERTY(bool isLoadingGames READ isLoadingGames NOTIFY loadingGamesChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY profileChanged)
    Q_PROPERTY(QVariantList profileLines READ profileLineList NOTIFY profileChanged)
    Q_PROPERTY(QString selectedGameName READ selectedGameName NOTIFY selectedGameChanged)

public:
    using BenchmarkCompleted = std::function<void(const model::BenchmarkReport&, const model::GameProfile&)>;
    using GameStarted = std::function<void(const SteamGame&)>;

    // Reads the stored fill-screen choice (true when none) and the stored profile.
    OptimizerModel(std::shared_ptr<OptimizerRuntime> runtime, SteamLibrary& library, QObject* parent = nullptr);
    ~OptimizerModel() override;

    // Fields.
    const OptimizerState& state() const { return state_; }
    const std::optional<model::BenchmarkReport>& report() const { return report_; }
    const std::optional<model::GameProfile>& profile() const { return profile_; }
    const std::string& message() const { return message_; }
    bool launching() const { return launching_; }
    const catalogue::LaunchPhase& launchPhase() const { return launchPhase_; }
    bool fillScreen() const { return fillScreen_; }
    const std::vector<SteamGame>& games() const { return library_.games(); }
    const std::optional<SteamGame>& selectedGame() const { return library_.optimizerGame(); }
    bool isLoadingGames() const { return isLoadingGames_; }
    bool didLoadGames() const { return didLoadGames_; }
    std::optional<std::chrono::system_clock::time_point> started() const { return started_; }

    // Every assignment of the profile, the fill-screen choice or the selection persists (the selection in the
    // library).
    void setProfile(std::optional<model::GameProfile> profile);
    void setFillScreen(bool fillScreen);
    void setSelectedGame(std::optional<SteamGame> game);
    void setMessage(std::string message);

    BenchmarkCompleted onBenchmarkCompleted;
    GameStarted onGameStarted;

    // Benchmark: one run at a time; the result arrives later.
    Q_INVOKABLE void runBenchmark();
    // (label, value) pairs for the six profile figures; empty without a profile.
    std::vector<std::pair<std::string, std::string>> profileLines() const;
    void seedShowcase(const model::BenchmarkReport& report, const model::GameProfile& profile);

    // Games: scans once unless forced; a scan already running is not started again.
    Q_INVOKABLE void loadGames(bool force);
    // Hands a scanned list to the library, then chooses the game as chooseGame() does.
    void syncGames(std::vector<SteamGame> games);
    // After the library's list changed: the game worked on is chosen again from it, and the games count as loaded.
    void chooseGame();
    // The settings target of the selected game.
    std::optional<SettingsTarget> target() const;
    // The settings target of any game in the bottle in use now.
    std::optional<SettingsTarget> target(std::uint32_t appID) const { return runtime_->target(appID); }
    // The runtime the optimizer measures and launches through; work off the GUI thread may share it.
    std::shared_ptr<OptimizerRuntime> runtime() const { return runtime_; }
    // The launch phase the pages show; the store's plain launch reports through it.
    void setLaunchPhase(catalogue::LaunchPhase phase);

    // The optimised launch of the selected game: the profile is written first, then the game starts.
    void applyAndLaunch(std::optional<model::GameProfile> overrideProfile, std::vector<std::string> extraArgs,
                        bool preserveUpscaler);
    // Launches `game` (or the selection), with the settings write when asked for and a profile exists.
    std::optional<LaunchError> prepareAndLaunch(std::optional<SteamGame> game, bool applySettings);
    Q_INVOKABLE void restoreLastSettings();
    // Handlers for the launch started last: reports of an older launch are dropped.
    PhaseCallback makePhaseHandler();
    LogCallback makeLaunchLogHandler();

    // The unattended launch of a game the launcher let through: refused while the game runs, else the profile
    // (the tuned one without an override) is written into the game's settings file when it has one, then the game
    // starts with only its log followed. `done` gets the error that ended it, or none once the game was handed to
    // Steam; it is called on the GUI thread.
    void writeAndLaunchUnattended(const SteamGame& game, std::optional<model::GameProfile> overrideProfile,
                                  std::vector<std::string> extraArgs,
                                  std::function<void(std::optional<LaunchError>)> done);

    // Lowers the tuned profile as the suggestion says and writes it; the lowered profile is kept only when the
    // write succeeds.
    void applyTunedProfile(const profile::Suggestion& suggestion);

signals:
    void stateChanged();
    void reportChanged();
    void profileChanged();
    void messageChanged();
    void launchingChanged();
    void launchPhaseChanged();
    void fillScreenChanged();
    void selectedGameChanged();
    void loadingGamesChanged();

private:
    QString stateName() const { return QString::fromLatin1(state_.name()); }
    QString messageText() const { return QString::fromStdString(message_); }
    QString launchPhaseLabel() const { return QString::fromStdString(launchPhase_.label()); }
    double launchProgress() const { return launchPhase_.progress(); }
    bool hasProfile() const { return profile_.has_value(); }
    QVariantList profileLineList() const;
    QString selectedGameName() const { return selectedGame() ? selectedGame()->name : QString(); }

    void setState(OptimizerState state);
    void setLaunching(bool launching);
    void setLoadingGames(bool loading);
    // One launch of this model: reports of older ones are dropped, and a stop (or a launch by someone else) in
    // the runtime before the game was handed over ends it.
    struct LaunchTicket {
        std::uint64_t serial = 0;
        std::uint64_t generation = 0;
    };
    LaunchTicket beginLaunch();
    bool isCurrent(const LaunchTicket& ticket);
    void abandon(const LaunchTicket& ticket);
    // Leaves the launching state when a launch ends without a phase saying so (a stop, a foreign launch).
    EndCallback makeEndHandler();
    // The one hand-over of a launch to the runtime. A followed launch reports its phases and its end here; an
    // unattended one (the game named only "Game", no processes awaited) reports only its log.
    enum class Follow { phases, logOnly };
    void startLaunch(const SteamGame& game, const std::vector<std::string>& processNames,
                     const std::vector<std::string>& extraArgs, Follow follow = Follow::phases);
    std::optional<patchers::PixelSize> screenFor(const SteamGame& game, const std::vector<std::string>& processNames);

    std::shared_ptr<OptimizerRuntime> runtime_;
    SteamLibrary& library_;
    OptimizerState state_;
    std::optional<model::BenchmarkReport> report_;
    std::optional<model::GameProfile> profile_;
    std::string message_;
    bool launching_ = false;
    catalogue::LaunchPhase launchPhase_;
    bool fillScreen_ = false;
    bool isLoadingGames_ = false;
    bool didLoadGames_ = false;
    std::optional<std::chrono::system_clock::time_point> started_;
    std::uint64_t launchSerial_ = 0;
};

}  // namespace tolvane::app::optimize
