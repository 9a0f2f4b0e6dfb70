#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

#include "app/launch/RouteCapabilities.h"
#include "app/whisky/Whisky.h"
#include "app/whisky/WineBottlesPlaces.h"

namespace tolvane::app {

class AppModel;
class BottleSwitches;
class EngineBottles;
class MachineFacts;
class NetworkMonitor;
class PCLaunchers;
namespace optimize {
class OptimizerModel;
}

// What the engines page reads of the application beyond its models: which engines are usable now, the engine in
// use, and whether a toolkit import or a rescan runs. Whoever builds the page announces their changes through
// the model's `changed`.
struct EnginesFacts {
    std::function<launch::WineFacts()> wineFacts;
    std::function<bool()> crossOverInstalled;
    std::function<QString()> activeEngineLabel;
    std::function<bool()> isImportingToolkit;
    std::function<bool()> isRefreshing;
};

// What the engines page asks of the application: another CrossOver bottle, the banner cleared and the toolkit
// imported from a local file, the benchmark section, a launcher opened or downloaded, and a user's rescan.
struct EnginesActions {
    std::function<void(const QString& bottle)> selectBottle;
    std::function<void(const QUrl& source)> importToolkit;
    std::function<void()> openBenchmarkLab;
    std::function<void(int index)> openLauncher;
    std::function<void()> syncEngines;
};

// The engines workspace page's model: which Windows engine is usable and the pills that say so, the CrossOver
// bottle picker, the HUD and graphics switches with the bottle configuration's read-back, the Whisky bottles and
// the toolkit, the SteamOS virtual machine plan and the PC launchers. It keeps no state: what is installed is
// looked at again at each read, and every change of the models it reads is announced as `changed`. Built by the
// shell with the page.
class EnginesWorkspaceModel : public QObject {
    Q_OBJECT
    // Pills are maps {label, symbol, tint}.
    Q_PROPERTY(QVariantMap enginePill READ enginePill NOTIFY changed)
    Q_PROPERTY(QVariantMap crossOverPill READ crossOverPill NOTIFY changed)
    Q_PROPERTY(QString bottlePath READ bottlePath NOTIFY changed)
    Q_PROPERTY(QStringList bottleOptions READ bottleOptions NOTIFY changed)
    Q_PROPERTY(QString activeBottle READ activeBottle NOTIFY changed)
    Q_PROPERTY(bool canShowBottleFolder READ canShowBottleFolder NOTIFY changed)
    Q_PROPERTY(bool canOpenSteam READ canOpenSteam NOTIFY changed)
    Q_PROPERTY(bool hudSwitchesEnabled READ hudSwitchesEnabled NOTIFY changed)
    Q_PROPERTY(bool graphicsSwitchesEnabled READ graphicsSwitchesEnabled NOTIFY changed)
    Q_PROPERTY(bool showsIntelNote READ showsIntelNote NOTIFY changed)
    Q_PROPERTY(QString intelNote READ intelNote CONSTANT)
    Q_PROPERTY(bool hudVisible READ hudVisible NOTIFY changed)
    Q_PROPERTY(bool hudCompact READ hudCompact NOTIFY changed)
    Q_PROPERTY(bool enableMetalFX READ enableMetalFX NOTIFY changed)
    Q_PROPERTY(bool enableMetal4 READ enableMetal4 NOTIFY changed)
    Q_PROPERTY(bool enableSpatialUpscale READ enableSpatialUpscale NOTIFY changed)
    // The application's offline switch, kept by the shared network monitor; without a monitor there is no switch.
    Q_PROPERTY(bool hasFlightMode READ hasFlightMode CONSTANT)
    Q_PROPERTY(bool forceOfflineMode READ forceOfflineMode NOTIFY changed)
    // What the bottle's configuration held when last read: {key, value, highlight}; empty before it was read.
    Q_PROPERTY(QVariantList readoutChips READ readoutChips NOTIFY changed)
    Q_PROPERTY(QVariantMap whiskyPill READ whiskyPill NOTIFY changed)
    Q_PROPERTY(QVariantMap toolkitPill READ toolkitPill NOTIFY changed)
    Q_PROPERTY(bool toolkitImported READ toolkitImported NOTIFY changed)
    // {name, path, folderURL}, in the store's order.
    Q_PROPERTY(QVariantList whiskyBottles READ whiskyBottles NOTIFY changed)
    Q_PROPERTY(QString whiskyEmptyText READ whiskyEmptyText NOTIFY changed)
    Q_PROPERTY(QString toolkitCaption READ toolkitCaption NOTIFY changed)
    Q_PROPERTY(bool isImportingToolkit READ isImportingToolkit NOTIFY changed)
    Q_PROPERTY(QVariantMap steamOSPill READ steamOSPill NOTIFY changed)
    Q_PROPERTY(QString steamOSInfoMessage READ steamOSInfoMessage CONSTANT)
    // {title, value, detail, tint}: hypervisor, free disk, guest CPUs, guest memory and refresh rate.
    Q_PROPERTY(QVariantList vmTiles READ vmTiles NOTIFY changed)
    // "optional" (the launcher is not installed), "benchmark" (installed, no plan yet) or empty.
    Q_PROPERTY(QString vmFooter READ vmFooter NOTIFY changed)
    Q_PROPERTY(QVariantMap launchersPill READ launchersPill NOTIFY changed)
    // {name, symbol, isInstalled, installNote, buttonTitle}, in the hub's order.
    Q_PROPERTY(QVariantList launcherRows READ launcherRows NOTIFY changed)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY changed)
    // The web pages of the two compatibility layers.
    Q_PROPERTY(QUrl crossOverPage READ crossOverPage CONSTANT)
    Q_PROPERTY(QUrl whiskyPage READ whiskyPage CONSTANT)
    Q_PROPERTY(QString wineInstallCommand READ wineInstallCommand CONSTANT)

public:
    // The network monitor is absent where the application has none: flight mode is then left out.
    struct Models {
        EngineBottles& bottles;
        BottleSwitches& switches;
        const MachineFacts& machine;
        PCLaunchers& launchers;
        const optimize::OptimizerModel& optimizer;
        AppModel& appModel;
        NetworkMonitor* network;
    };

    EnginesWorkspaceModel(Models models, EnginesFacts facts, EnginesActions actions, QObject* parent = nullptr);

    QVariantMap enginePill() const;
    QVariantMap crossOverPill() const;
    // The chosen bottle's folder as the runtime driver resolves it now.
    QString bottlePath() const;
    QStringList bottleOptions() const;
    QString activeBottle() const;
    bool canShowBottleFolder() const;
    bool canOpenSteam() const;
    bool hudSwitchesEnabled() const;
    bool graphicsSwitchesEnabled() const;
    bool showsIntelNote() const;
    static QString intelNote();
    bool hudVisible() const;
    bool hudCompact() const;
    bool enableMetalFX() const;
    bool enableMetal4() const;
    bool enableSpatialUpscale() const;
    bool hasFlightMode() const;
    bool forceOfflineMode() const;
    QVariantList readoutChips() const;
    QVariantMap whiskyPill() const;
    QVariantMap toolkitPill() const;
    bool toolkitImported() const;
    QVariantList whiskyBottles() const;
    QString whiskyEmptyText() const;
    QString toolkitCaption() const;
    bool isImportingToolkit() const;
    QVariantMap steamOSPill() const;
    // Where the virtual machine's launcher is looked for, with its preference domain.
    static QString steamOSInfoMessage();
    QVariantList vmTiles() const;
    QString vmFooter() const;
    QVariantMap launchersPill() const;
    QVariantList launcherRows() const;
    bool isRefreshing() const;
    QUrl crossOverPage() const;
    QUrl whiskyPage() const;
    QString wineInstallCommand() const { return whisky::wineInstallCommand(); }

    Q_INVOKABLE void selectBottle(const QString& name);
    Q_INVOKABLE void showBottleFolder();
    Q_INVOKABLE void openSteam();
    Q_INVOKABLE void setHUDVisible(bool visible);
    Q_INVOKABLE void setHUDCompact(bool compact);
    Q_INVOKABLE void setEnableMetalFX(bool on);
    Q_INVOKABLE void setEnableMetal4(bool on);
    Q_INVOKABLE void setEnableSpatialUpscale(bool on);
    Q_INVOKABLE void setForceOfflineMode(bool forced);
    // Clears the banner and imports the toolkit from the chosen disk image or folder; anything but a local file
    // is ignored.
    Q_INVOKABLE void importToolkit(const QUrl& source);
    // Asks in a modal dialog for the toolkit's disk image or, with `folder`, its extracted folder, and imports
    // what was chosen; a cancelled dialog does nothing.
    Q_INVOKABLE void chooseToolkit(bool folder);
    Q_INVOKABLE void openBenchmarkLab();
    Q_INVOKABLE void openLauncher(int index);
    Q_INVOKABLE void syncEngines();

signals:
    void changed();

private:
    // The Wine bottle of the Steam games while the Wine road is in use (no CrossOver), else none.
    const whisky::Bottle* activeWineBottle() const;

    Models models_;
    EnginesFacts facts_;
    EnginesActions actions_;
};

}  // namespace tolvane::app
