#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

class QQmlEngine;

namespace tolvane::app {
class SteamLibrary;
class HUDSettings;
class TolvaneStore;
namespace optimize {
class OptimizerModel;
namespace testing {
class ScriptedRuntime;
}
}  // namespace optimize
namespace launch::testing {
struct OwnLauncher;
}
namespace tutorial {
class SetupTour;
class TourFactory;
}  // namespace tutorial
}  // namespace tolvane::app

namespace tolvane::testing {
class SdlVirtualPad;
}

// What the setup tour's Qt Quick tests need: a tour over a real optimizer whose Windows runtime is scripted (its
// games, Steam's presence, the benchmark and the launches) and a launcher over it, the real HUD settings writing into a
// bottle configuration of a temporary folder, the shared launcher input settings, and an SDL virtual pad.
class TourFixtures : public QObject {
    Q_OBJECT

public:
    TourFixtures();
    ~TourFixtures() override;

    // Registers the fixtures as the singleton Tolvane.TourFixtures/TourFixtures.
    static void install(QQmlEngine& engine);
    // Ends the registered fixtures' store, tour and optimizer while the application still runs: their work on
    // the thread pools must not outlive it into the program's exit.
    static void releaseInstalled();

    // A fresh tour opening at `step` (the previous one and its optimizer go), with Steam in the bottle, no games,
    // no profile and no stored selection.
    Q_INVOKABLE QObject* makeTour(int step);
    // The runtime's games, handed to the optimizer as a scan would: one map a game {appID, name, downloading}.
    Q_INVOKABLE void setGames(const QVariantList& games);
    Q_INVOKABLE void setProfile();
    Q_INVOKABLE void setSteamPresent(bool present);
    // While held, a started benchmark waits.
    Q_INVOKABLE void holdBenchmark();
    Q_INVOKABLE void releaseBenchmark();
    Q_INVOKABLE int benchmarkRuns() const;
    // The launches the runtime was asked for: {appID, extraArgs}.
    Q_INVOKABLE QVariantList launches() const;
    // Whether a settings write was asked for, and with the upscaler kept.
    Q_INVOKABLE bool settingsWritten() const;
    Q_INVOKABLE bool upscalerPreserved() const;
    // The game the optimizer works on (0 for none).
    Q_INVOKABLE int optimizerGame() const;
    Q_INVOKABLE int finishCount() const { return finishCount_; }
    // The HUD variable the bottle configuration holds now, and the stored preference ("" when absent).
    Q_INVOKABLE QString bottleHudEnabled() const;
    Q_INVOKABLE QString storedHudVisible() const;
    // A tour as the main window builds it: over a store (scripted Windows runtime, no games) with the process's
    // companion bridge on its usual port, ended by the shell's finish.
    Q_INVOKABLE QObject* makeStudioTour(int step);
    // Whether something accepts connections on the loopback at `port`.
    Q_INVOKABLE bool listening(int port) const;
    // Attaches or detaches the virtual pad.
    Q_INVOKABLE bool attachPad(const QString& name);
    Q_INVOKABLE void detachPad();

private:
    void release();

    QTemporaryDir folder_;
    std::shared_ptr<tolvane::app::optimize::testing::ScriptedRuntime> runtime_;
    std::unique_ptr<tolvane::app::SteamLibrary> library_;
    std::unique_ptr<tolvane::app::HUDSettings> hud_;
    std::unique_ptr<tolvane::app::optimize::OptimizerModel> optimizer_;
    std::unique_ptr<tolvane::app::launch::testing::OwnLauncher> launcher_;
    std::unique_ptr<tolvane::app::tutorial::SetupTour> tour_;
    std::unique_ptr<tolvane::testing::SdlVirtualPad> pad_;
    std::unique_ptr<tolvane::app::TolvaneStore> store_;
    std::unique_ptr<tolvane::app::tutorial::TourFactory> factory_;
    bool steamPresent_ = true;
    int finishCount_ = 0;
};
