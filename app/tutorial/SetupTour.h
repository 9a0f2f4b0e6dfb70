#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <string>

#include "app/input/ControllerMonitor.h"
#include "app/library/GameQueries.h"
#include "app/library/SteamGame.h"
#include "app/tutorial/InstallChecks.h"

namespace tolvane::app {
class SteamLibrary;
namespace input {
class LauncherInputSettings;
}
class HUDSettings;
namespace optimize {
class OptimizerModel;
}  // namespace optimize
}  // namespace tolvane::app

namespace tolvane::app::tutorial {

// What the tour looks up on the machine, worked out again at each read. The application's are the real checks;
// a test scripts them.
struct TourFacts {
    // Steam's executable exists in the chosen CrossOver bottle.
    std::function<bool()> steamPresent;
    // The Whisky tool is an executable file.
    std::function<bool()> whiskyReady;
    std::function<std::string()> bottleName;
    // The running program's path.
    std::function<std::string()> programPath;
    std::function<void()> openSteam;
    std::function<void()> openCrossOverPage;

    static TourFacts system();
};

// What the launch step asks of the launcher: the launch of the chosen game (none given: nothing starts), whether a
// launch is under way, and a watch of that.
struct TourLaunch {
    std::function<void(const SteamGame&)> launch;
    std::function<bool()> underWay;
    GameQueries::Watch watchUnderWay;
};

// The first-run setup tour: eight steps from installing the program to a first optimised launch and a closing
// notice. It keeps the step shown, the game of the first launch and the working values of its two switches, and
// works out every text of its header, footer and steps from them and from the optimizer's published state. The
// steps measure and list games through the optimizer and launch through the launcher, edit the shared launcher input
// settings and the HUD settings, and record the sharing choice for the shell to apply when the tour ends. GUI thread.
class SetupTour : public QObject {
    Q_OBJECT
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT)
    Q_PROPERTY(tolvane::app::optimize::OptimizerModel* optimizer READ optimizer CONSTANT)
    Q_PROPERTY(tolvane::app::input::LauncherInputSettings* inputSettings READ inputSettings CONSTANT)
    Q_PROPERTY(tolvane::app::input::ControllerMonitor* controllerMonitor READ controllerMonitor CONSTANT)
    // Header and footer.
    Q_PROPERTY(QString headerLine READ headerLine NOTIFY stepChanged)
    // One map a step, in order: {index, state ("done", "current" or "ahead"), symbol, text}.
    Q_PROPERTY(QVariantList railItems READ railItems NOTIFY stepChanged)
    // {measuring, label, symbol, prominent, finishes, target}.
    Q_PROPERTY(QVariantMap footerAction READ footerAction NOTIFY changed)
    // The game of the first launch.
    Q_PROPERTY(bool hasChosen READ hasChosen NOTIFY chosenChanged)
    Q_PROPERTY(QString chosenName READ chosenName NOTIFY chosenChanged)
    Q_PROPERTY(int chosenAppID READ chosenAppID NOTIFY chosenChanged)
    // First installation step: {symbol, title, detail, ok} each, ok absent (undefined) without a verdict.
    Q_PROPERTY(QVariantList flowTiles READ flowTiles NOTIFY changed)
    Q_PROPERTY(QVariantList readinessRows READ readinessRows NOTIFY changed)
    Q_PROPERTY(bool hasAnyEngine READ hasAnyEngine NOTIFY changed)
    Q_PROPERTY(QString engineShortLabel READ engineShortLabel NOTIFY changed)
    // Measuring step: "failed", "complete" or "running"; the failure's red line.
    Q_PROPERTY(QString measuringStatus READ measuringStatus NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    Q_PROPERTY(QStringList profileNotes READ profileNotes NOTIFY changed)
    // Game step: one map a game, in the list's order: {appID, name, badgeText, badgeSymbol, badgeTint, source,
    // sizeText, executable, selected}.
    Q_PROPERTY(QVariantList gameRows READ gameRows NOTIFY changed)
    // Frame counter and companion step.
    Q_PROPERTY(bool hudVisible READ hudVisible WRITE setHudVisible NOTIFY hudVisibleChanged)
    Q_PROPERTY(bool shareWithPhone READ shareWithPhone WRITE setShareWithPhone NOTIFY shareWithPhoneChanged)
    // Launch step.
    Q_PROPERTY(QString launchHeading READ launchHeading NOTIFY changed)
    Q_PROPERTY(QString profileLine READ profileLine NOTIFY changed)
    Q_PROPERTY(bool showsAntiCheatWarning READ showsAntiCheatWarning NOTIFY changed)
    Q_PROPERTY(QString antiCheatTitle READ antiCheatTitle NOTIFY changed)
    Q_PROPERTY(QString antiCheatNote READ antiCheatNote NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool statusIsError READ statusIsError NOTIFY changed)
    Q_PROPERTY(QString launchButtonTitle READ launchButtonTitle NOTIFY changed)
    Q_PROPERTY(bool launchEnabled READ launchEnabled NOTIFY changed)
    // {text, symbol, tint} or empty.
    Q_PROPERTY(QVariantMap launchHint READ launchHint NOTIFY changed)
    Q_PROPERTY(bool didStartLaunch READ didStartLaunch NOTIFY changed)
    // Closing notice: the open-source libraries this build links, then the tools only ever run apart.
    Q_PROPERTY(QString attributionDetail READ attributionDetail CONSTANT)

public:
    // Opens at `stepOverride` when given, else at the step `environmentStep` names (TOLVANE_TUTORIAL_STEP).
    SetupTour(optimize::OptimizerModel& optimizer, TourLaunch launch, SteamLibrary& library,
              input::LauncherInputSettings& inputSettings, HUDSettings& hudSettings,
              std::optional<long long> stepOverride, std::string environmentStep, TourFacts facts,
              std::function<void()> onFinish, QObject* parent = nullptr);
    ~SetupTour() override;

    int step() const { return step_; }
    int stepCount() const;
    optimize::OptimizerModel* optimizer() const { return &optimizer_; }
    input::LauncherInputSettings* inputSettings() const { return &inputSettings_; }
    input::ControllerMonitor* controllerMonitor() { return &controllerMonitor_; }
    const std::optional<SteamGame>& chosen() const { return chosen_; }

    // Shows `target`, clamped to the eight steps.
    Q_INVOKABLE void go(int target);
    // The tour came on screen: picks a game when none is chosen and reads the connected controllers.
    Q_INVOKABLE void shown();
    // Leaves the tour ("Skip to Studio", "Enter Tolvane Studio").
    Q_INVOKABLE void finish();
    // The footer's primary button: the next step, or the finish on the last.
    Q_INVOKABLE void advance();

    // The game with this id becomes the tour's and the optimizer's.
    Q_INVOKABLE void chooseGame(int appID);
    Q_INVOKABLE void rescanLibrary();
    Q_INVOKABLE void openSteam();
    Q_INVOKABLE void openCrossOverPage();
    Q_INVOKABLE void runBenchmark();
    Q_INVOKABLE void refreshControllers();
    // The launch step's button.
    Q_INVOKABLE void launchChosen();

    QString headerLine() const;
    QVariantList railItems() const;
    QVariantMap footerAction() const;
    bool hasChosen() const { return chosen_.has_value(); }
    QString chosenName() const { return chosen_ ? chosen_->name : QString(); }
    int chosenAppID() const { return chosen_ ? static_cast<int>(chosen_->appID) : 0; }
    InstallFacts installFacts() const;
    QVariantList flowTiles() const;
    QVariantList readinessRows() const;
    bool hasAnyEngine() const;
    QString engineShortLabel() const;
    QString measuringStatus() const;
    QString failureText() const;
    QStringList profileNotes() const;
    QVariantList gameRows() const;
    bool hudVisible() const { return hudVisible_; }
    void setHudVisible(bool visible);
    bool shareWithPhone() const { return shareWithPhone_; }
    void setShareWithPhone(bool share);
    QString launchHeading() const;
    QString profileLine() const;
    bool showsAntiCheatWarning() const;
    QString antiCheatTitle() const;
    QString antiCheatNote() const;
    QString statusText() const;
    bool statusIsError() const;
    QString launchButtonTitle() const;
    bool launchEnabled() const;
    QVariantMap launchHint() const;
    bool didStartLaunch() const { return didStartLaunch_; }
    QString attributionDetail() const;

signals:
    void stepChanged();
    void chosenChanged();
    void hudVisibleChanged();
    void shareWithPhoneChanged();
    // Any input of the derived texts changed.
    void changed();

private:
    bool launchUnderWay() const;
    void applyDefaultGame();
    void onStepChanged();
    void onStateChanged();
    void onGamesChanged();

    optimize::OptimizerModel& optimizer_;
    TourLaunch launch_;
    SteamLibrary& library_;
    input::LauncherInputSettings& inputSettings_;
    HUDSettings& hudSettings_;
    TourFacts facts_;
    std::function<void()> onFinish_;
    input::ControllerMonitor controllerMonitor_;
    int step_ = 0;
    std::optional<SteamGame> chosen_;
    bool didStartLaunch_ = false;
    bool hudVisible_ = false;
    bool shareWithPhone_ = false;
    std::size_t gameCount_ = 0;
};

}  // namespace tolvane::app::tutorial
