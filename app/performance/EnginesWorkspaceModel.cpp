/*
 * Presents the engines workspace as plain values and forwards its commands. Getters work out their
 * result at the time of the call from the models and facts passed in, with the performance
 * functions choosing labels and tints, and nothing is cached here. Commands go on to the switches,
 * the app model, the network monitor or the actions, and do not emit changed() themselves. The way
 * back is through the constructor's connections: a model's own signal leads to changed(), after
 * which the values can be read again. The models are referenced, not owned, so they must outlive
 * this object.
 */
#include "app/performance/EnginesWorkspaceModel.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

#include "app/crossover/BottleSwitches.h"
#include "app/crossover/Bottles.h"
#include "app/crossover/EngineBottles.h"
#include "app/engine/AppModel.h"
#include "app/host/MachineFacts.h"
#include "app/launchers/PCLaunchers.h"
#include "app/offline/NetworkMonitor.h"
#include "app/optimize/OptimizerModel.h"
#include "app/performance/EngineFigures.h"
#include "app/text/QtText.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app {

namespace {

// The keys are plain strings that the compiler cannot check against their readers, so renaming one
// means changing both sides.
QVariantMap pillMap(const performance::StatusPill& pill) {
    return {{QStringLiteral("label"), pill.label},
            {QStringLiteral("symbol"), pill.symbol},
            {QStringLiteral("tint"), tintText(pill.tint)}};
}

}  // namespace

// Funnels the models' signals into the one changed(). With this object as the receiver, Qt drops a
// connection when either side is destroyed, so the lambda does not run on a dead object. facts_
// has no connection here: a change in it shows at the next reading, whatever causes that.
EnginesWorkspaceModel::EnginesWorkspaceModel(Models models, EnginesFacts facts, EnginesActions actions, QObject* parent)
    : QObject(parent), models_(models), facts_(std::move(facts)), actions_(std::move(actions)) {
    const auto announce = [this] { emit changed(); };
    EngineBottles* bottles = &models_.bottles;
    // A braced list needs one common type, so the signals looped over must belong to one class and
    // share a parameter list. A signal with other arguments needs its own connect.
    for (const auto signal : {&EngineBottles::crossOverBottlesChanged, &EngineBottles::activeCrossOverBottleChanged,
                              &EngineBottles::whiskyBottlesChanged, &EngineBottles::bottleHUDStateChanged,
                              &EngineBottles::bottleGraphicsStateChanged}) {
        connect(bottles, signal, this, announce);
    }
    for (const auto signal :
         {&BottleSwitches::hudVisibleChanged, &BottleSwitches::hudCompactChanged, &BottleSwitches::enableMetalFXChanged,
          &BottleSwitches::enableMetal4Changed, &BottleSwitches::enableSpatialUpscaleChanged}) {
        connect(&models_.switches, signal, this, announce);
    }
    const MachineFacts* machine = &models_.machine;
    for (const auto signal : {&MachineFacts::hostSnapshotChanged, &MachineFacts::steamOSVMInstalledChanged,
                              &MachineFacts::freeDiskGBChanged}) {
        connect(machine, signal, this, announce);
    }
    connect(&models_.launchers, &PCLaunchers::launchersChanged, this, announce);
    connect(&models_.appModel, &AppModel::bottleNameChanged, this, announce);
    connect(&models_.appModel, &AppModel::isCrossOverChanged, this, announce);
    connect(&models_.optimizer, &optimize::OptimizerModel::profileChanged, this, announce);
    // The monitor may be absent, so its signal is connected only when there is one. The flight
    // mode methods below make the same test.
    if (NetworkMonitor* network = models_.network)
        connect(network, &NetworkMonitor::forceOfflineModeChanged, this, announce);
}

QVariantMap EnginesWorkspaceModel::enginePill() const {
    const launch::WineFacts facts = facts_.wineFacts();
    return pillMap(performance::enginePill(facts_.activeEngineLabel(), facts.steamInBottle, facts.whiskyTool));
}

QVariantMap EnginesWorkspaceModel::crossOverPill() const {
    return pillMap(performance::crossOverPill(facts_.wineFacts().steamInBottle, facts_.crossOverInstalled()));
}

// Finds the Wine bottle in use by name; null when CrossOver is the engine, no name is set or the
// list has no such bottle. The pointer leads into the bottle list, so use it at once and do not
// store it, as replacing the list invalidates it. The path, options, active name and HUD switches
// all branch on this result and so agree on the kind of bottle.
const whisky::Bottle* EnginesWorkspaceModel::activeWineBottle() const {
    const AppModel& appModel = models_.appModel;
    // The name must be known to be set before the search below dereferences it. With equal names
    // the first bottle in the list wins.
    if (appModel.isCrossOver() || !appModel.bottleName()) return nullptr;
    const std::vector<whisky::Bottle>& bottles = models_.bottles.whiskyBottles();
    const auto found = std::ranges::find_if(
        bottles, [&](const whisky::Bottle& bottle) { return bottle.name == *appModel.bottleName(); });
    return found != bottles.end() ? &*found : nullptr;
}

QString EnginesWorkspaceModel::bottlePath() const {
    if (const whisky::Bottle* wine = activeWineBottle()) return wine->path;
    // Also reached with a Wine engine whose bottle name matches nothing in the list, so the path
    // then falls back to CrossOver's.
    return QString::fromStdString(CrossOverEngine::bottleURL().string());
}

QStringList EnginesWorkspaceModel::bottleOptions() const {
    // The active Wine bottle was found in this very list, so the names need no extra entry.
    // CrossOver's active bottle may be missing from its list, which performance::bottleOptions
    // makes up for.
    if (activeWineBottle() != nullptr) {
        QStringList names;
        for (const whisky::Bottle& bottle : models_.bottles.whiskyBottles()) names << bottle.name;
        return names;
    }
    return performance::bottleOptions(models_.bottles.crossOverBottles(), activeBottle());
}

QString EnginesWorkspaceModel::activeBottle() const {
    if (const whisky::Bottle* wine = activeWineBottle()) return wine->name;
    return models_.bottles.activeCrossOverBottle();
}

bool EnginesWorkspaceModel::canShowBottleFolder() const {
    return facts_.crossOverInstalled() || facts_.wineFacts().whiskyTool;
}

// The same condition as for the green engine pill, so the pill is green exactly when Steam can be
// opened.
bool EnginesWorkspaceModel::canOpenSteam() const {
    const launch::WineFacts facts = facts_.wineFacts();
    return facts.steamInBottle || facts.whiskyTool;
}

// A Wine bottle keeps the switches' settings as a CrossOver bottle does.
bool EnginesWorkspaceModel::hudSwitchesEnabled() const {
    return facts_.crossOverInstalled() || activeWineBottle() != nullptr;
}

// On an Intel host the HUD switches stay usable while the graphics ones lock, since
// showsIntelNote() decides both the note and the lock.
bool EnginesWorkspaceModel::graphicsSwitchesEnabled() const { return hudSwitchesEnabled() && !showsIntelNote(); }

bool EnginesWorkspaceModel::showsIntelNote() const {
    return models_.machine.hostSnapshot().architecture == model::CPUArchitecture::x86_64;
}

QString EnginesWorkspaceModel::intelNote() {
    return QString::fromStdString(text::platformWording(
        "Intel Mac detected: Apple D3DMetal and MetalFX flags are Apple Silicon-only. Tolvane uses native x86_64 "
        "Wine + DXVK/MoltenVK automatically."));
}

bool EnginesWorkspaceModel::hudVisible() const { return models_.switches.hudVisible(); }
bool EnginesWorkspaceModel::hudCompact() const { return models_.switches.hudCompact(); }
bool EnginesWorkspaceModel::enableMetalFX() const { return models_.switches.enableMetalFX(); }
bool EnginesWorkspaceModel::enableMetal4() const { return models_.switches.enableMetal4(); }
bool EnginesWorkspaceModel::enableSpatialUpscale() const { return models_.switches.enableSpatialUpscale(); }
bool EnginesWorkspaceModel::hasFlightMode() const { return models_.network != nullptr; }

bool EnginesWorkspaceModel::forceOfflineMode() const {
    const NetworkMonitor* network = models_.network;
    return network != nullptr && network->forceOfflineMode();
}

QVariantList EnginesWorkspaceModel::readoutChips() const {
    QVariantList chips;
    for (const performance::ReadoutChip& chip :
         performance::readoutChips(models_.bottles.bottleHUDState(), models_.bottles.bottleGraphicsState())) {
        chips.append(QVariantMap{{QStringLiteral("key"), chip.key},
                                 {QStringLiteral("value"), chip.value},
                                 {QStringLiteral("highlight"), tintText(chip.highlight)}});
    }
    return chips;
}

QVariantMap EnginesWorkspaceModel::whiskyPill() const {
    return pillMap(performance::whiskyPill(facts_.wineFacts().whiskyTool));
}

QVariantMap EnginesWorkspaceModel::toolkitPill() const { return pillMap(performance::toolkitPill(toolkitImported())); }

bool EnginesWorkspaceModel::toolkitImported() const { return facts_.wineFacts().toolkitImported; }

QVariantList EnginesWorkspaceModel::whiskyBottles() const {
    QVariantList rows;
    for (const whisky::Bottle& bottle : models_.bottles.whiskyBottles()) {
        // fromLocalFile builds a file URL from the path, so a character such as # in a folder name
        // is not read as URL syntax.
        rows.append(QVariantMap{{QStringLiteral("name"), bottle.name},
                                {QStringLiteral("path"), bottle.path},
                                {QStringLiteral("folderURL"), QUrl::fromLocalFile(bottle.path)}});
    }
    return rows;
}

QString EnginesWorkspaceModel::whiskyEmptyText() const {
    if (facts_.wineFacts().whiskyTool) {
        return QString::fromStdString(text::platformWording("Whisky is installed, but no bottles were detected yet."));
    }
    return QString::fromStdString(text::platformWording("Whisky is not installed in /Applications/Whisky.app."));
}

QString EnginesWorkspaceModel::toolkitCaption() const {
    if (toolkitImported()) {
        return qtText(
            text::platformWording("Standalone D3DMetal libraries are installed in Tolvane's runtime folder."));
    }
    return qtText(text::platformWording(
        "Import Apple's official Game Porting Toolkit .dmg or extracted redist folder to add D3DMetal."));
}

bool EnginesWorkspaceModel::isImportingToolkit() const { return facts_.isImportingToolkit(); }

QVariantMap EnginesWorkspaceModel::steamOSPill() const {
    return pillMap(performance::steamOSPill(models_.machine.steamOSVMInstalled()));
}

QString EnginesWorkspaceModel::steamOSInfoMessage() {
    // The launcher application's defaults domain, the reverse-DNS form of its name.
    static constexpr const char* kLauncherDomain = "com.zidorad.oruvuriv";
    // The domain is joined in between two worded parts instead of going through platformWording,
    // so it is shown exactly as written above.
    return QString::fromStdString(
        text::platformWording("Tolvane detects the SteamOS micro-VM honestly from /Applications/ZI Dorad Oruvuriv.app "
                              "or its preference domain (") +
        kLauncherDomain + text::platformWording("). Until installed, games route through CrossOver or Whisky."));
}

QVariantList EnginesWorkspaceModel::vmTiles() const {
    const std::optional<model::GameProfile>& profile = models_.optimizer.profile();
    QVariantList tiles;
    for (const performance::FactTile& tile :
         {performance::hypervisorTile(models_.machine.hostSnapshot().hypervisorAvailable),
          performance::freeDiskTile(models_.machine.freeDiskGB()), performance::guestCPUTile(profile),
          performance::guestMemoryTile(profile)}) {
        tiles.append(QVariantMap{{QStringLiteral("title"), tile.title},
                                 {QStringLiteral("value"), tile.value},
                                 {QStringLiteral("detail"), tile.detail},
                                 {QStringLiteral("tint"), tintText(tile.tint)}});
    }
    return tiles;
}

QString EnginesWorkspaceModel::vmFooter() const {
    // A machine that is not installed is answered first, so "optional" wins over "benchmark" even
    // when there is no profile either. With both in place the result is empty.
    if (!models_.machine.steamOSVMInstalled()) return QStringLiteral("optional");
    return models_.optimizer.profile() ? QString() : QStringLiteral("benchmark");
}

QVariantMap EnginesWorkspaceModel::launchersPill() const {
    const PCLaunchers* launchers = &models_.launchers;
    return pillMap(performance::launchersPill(launchers->installedCount(), launchers->count()));
}

// Rows keep the order of the launcher list, so a row's position is also its position there. The
// button title is taken from the installed flag in the same pass, so the two agree.
QVariantList EnginesWorkspaceModel::launcherRows() const {
    QVariantList rows;
    for (const PCLauncherStatus& status : models_.launchers.launchers()) {
        rows.append(QVariantMap{
            {QStringLiteral("name"), status.entry.name},
            {QStringLiteral("symbol"), status.entry.symbol},
            {QStringLiteral("isInstalled"), status.isInstalled()},
            {QStringLiteral("installNote"), status.installNote()},
            {QStringLiteral("buttonTitle"), status.isInstalled() ? QStringLiteral("Open") : QStringLiteral("Get")},
        });
    }
    return rows;
}

bool EnginesWorkspaceModel::isRefreshing() const { return facts_.isRefreshing(); }
QUrl EnginesWorkspaceModel::crossOverPage() const { return models_.appModel.crossOverPage(); }
QUrl EnginesWorkspaceModel::whiskyPage() const { return models_.appModel.whiskyPage(); }

void EnginesWorkspaceModel::selectBottle(const QString& name) { actions_.selectBottle(name); }
void EnginesWorkspaceModel::showBottleFolder() { models_.appModel.showBottleFolder(); }
void EnginesWorkspaceModel::openSteam() { models_.appModel.openSteam(); }
// The setters keep no copy: the value goes to the switches, and their change signal comes back as
// changed() through the constructor's connections.
void EnginesWorkspaceModel::setHUDVisible(bool visible) { models_.switches.setHUDVisible(visible); }
void EnginesWorkspaceModel::setHUDCompact(bool compact) { models_.switches.setHUDCompact(compact); }
void EnginesWorkspaceModel::setEnableMetalFX(bool on) { models_.switches.setEnableMetalFX(on); }
void EnginesWorkspaceModel::setEnableMetal4(bool on) { models_.switches.setEnableMetal4(on); }
void EnginesWorkspaceModel::setEnableSpatialUpscale(bool on) { models_.switches.setEnableSpatialUpscale(on); }

void EnginesWorkspaceModel::setForceOfflineMode(bool forced) {
    if (NetworkMonitor* network = models_.network) network->setForceOfflineMode(forced);
}

void EnginesWorkspaceModel::importToolkit(const QUrl& source) {
    // Takes only file URLs: an empty URL, or one with another scheme such as https, is dropped
    // without a message. The chooser below ends in this method too, so its result passes the same
    // test.
    if (!source.isLocalFile()) return;
    actions_.importToolkit(source);
}

// Asks for a folder or a .dmg file, one kind per call, and imports the choice. exec() blocks the
// caller but keeps an event loop running, so other signals can arrive while the dialog is open.
void EnginesWorkspaceModel::chooseToolkit(bool folder) {
    QFileDialog dialog(nullptr, qtText(text::platformWording("Import Apple Game Porting Toolkit")));
    // Qt's own dialog, so the message can stand under the file list.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral("Disk images (*.dmg)"));
    }
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Import"));
    // The message needs the grid layout of Qt's own dialog. With a layout of another type the cast
    // gives null, and the dialog still works without the message.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        auto* message = new QLabel(qtText(text::platformWording(
            "Choose Apple's Game Porting Toolkit .dmg disk image or extracted folder containing redist/lib/wine.")));
        message->setWordWrap(true);
        // rowCount() is the first free row: with rows 0 to 3 in use it is 4. Spanning all columns
        // lets the text wrap over the full width. Adding the label makes it a child of the dialog,
        // which deletes it.
        grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
    }
    // Cancelling ends here and imports nothing. The empty test must stay ahead of the next line,
    // because front() on an empty list is undefined.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedUrls().isEmpty()) return;
    importToolkit(dialog.selectedUrls().front());
}

void EnginesWorkspaceModel::openBenchmarkLab() { actions_.openBenchmarkLab(); }
void EnginesWorkspaceModel::openLauncher(int index) { actions_.openLauncher(index); }
void EnginesWorkspaceModel::syncEngines() { actions_.syncEngines(); }

}  // namespace tolvane::app
