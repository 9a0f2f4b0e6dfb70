/*
 * Gives QML tests a setup tour, wired by hand or through a store, over a scripted runtime and a
 * bottle configuration in a temporary folder. Both builders first tear down what an earlier test
 * left, and the setters and getters then work on the current tour's objects. The scripted runtime
 * is the meeting point: setters feed it games or hold its benchmark, getters read back the
 * launches and settings writes it recorded.
 */
#include "tests/qml/TourFixtures.h"

#include <QQmlEngine>
#include <QTcpSocket>

#include <fstream>

#include "app/companion/MobileBridge.h"
#include "app/crossover/HUDSettings.h"
#include "app/input/LauncherInputSettings.h"
#include "app/library/SteamLibrary.h"
#include "app/optimize/OptimizerModel.h"
#include "app/settings/Defaults.h"
#include "app/shell/TourFinish.h"
#include "app/store/TolvaneStore.h"
#include "app/tutorial/SetupTour.h"
#include "app/tutorial/TourFactory.h"
#include "core/patchers/BottleConfigPatcher.h"
#include "tests/app/input/SdlVirtualPad.h"
#include "tests/app/launch/OwnLauncher.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/optimize/TunedProfile.h"

namespace {

namespace Defaults = tolvane::app::Defaults;
namespace prefs = tolvane::app::prefs;

std::filesystem::path bottleConfig(const QTemporaryDir& folder) {
    return std::filesystem::path(folder.filePath(QStringLiteral("cxbottle.conf")).toStdString());
}

// Gives an empty string when the file can't be opened, since the stream iterator is then at its
// end at once.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixtures registered as the singleton, if any test registered them.
TourFixtures* installedFixtures = nullptr;

}  // namespace

TourFixtures::TourFixtures() = default;

// Does nothing when install() never ran. The static fixtures outlive main(), so without this call
// the teardown would come after the application object is gone.
void TourFixtures::releaseInstalled() {
    if (installedFixtures != nullptr) installedFixtures->release();
}

TourFixtures::~TourFixtures() { release(); }

void TourFixtures::install(QQmlEngine& engine) {
    static TourFixtures fixtures;
    installedFixtures = &fixtures;
    QQmlEngine::setObjectOwnership(&fixtures, QQmlEngine::CppOwnership);
    qmlRegisterSingletonInstance("Tolvane.TourFixtures", 1, 0, "TourFixtures", &fixtures);
    (void)engine;
}

// Drops users before what they use: the tour first, then the store, launcher and optimizer, then
// the HUD settings and library handed to them. Null members are accepted, so the destructor's call
// after releaseInstalled() changes nothing.
void TourFixtures::release() {
    // A benchmark still held would keep waiting while its optimizer is destroyed, so it is let go
    // first.
    if (runtime_) runtime_->open();
    tour_.reset();
    factory_.reset();
    // Only makeStudioTour() fills store_. Its writes are flushed and the process-wide bridge
    // stopped while the store still exists.
    if (store_) {
        store_->flushWrites();
        tolvane::app::MobileBridge::shared().stop();
    }
    store_.reset();
    launcher_.reset();
    optimizer_.reset();
    hud_.reset();
    library_.reset();
    runtime_.reset();
    pad_.reset();
}

QObject* TourFixtures::makeTour(int step) {
    release();
    // Stored preferences outlive the objects release() drops; without this a profile or game
    // chosen in one test would still be there in the next.
    for (const std::string_view key : {prefs::kLastProfile.name, prefs::kSelectedGameAppID.name,
                                       prefs::kShareLibrary.name, prefs::kHUDVisible.name}) {
        Defaults::removeName(key);
    }
    // Opening truncates the file and the temporary closes it at the end of the statement, so the
    // bare section is on disk before the HUD settings are built.
    std::ofstream(bottleConfig(folder_), std::ios::binary) << "[EnvironmentVariables]\n";
    steamPresent_ = true;
    finishCount_ = 0;
    runtime_ = std::make_shared<tolvane::app::optimize::testing::ScriptedRuntime>();
    runtime_->benchmarkOutcome.second = tolvane::app::optimize::testing::tunedProfile();
    runtime_->benchmarkOutcome.second.notes = {"Eight virtual CPUs leave room for the host.",
                                               "60 Hz matches the display."};
    library_ = std::make_unique<tolvane::app::SteamLibrary>();
    hud_ = std::make_unique<tolvane::app::HUDSettings>([this] { return bottleConfig(folder_); });
    optimizer_ = std::make_unique<tolvane::app::optimize::OptimizerModel>(runtime_, *library_);
    tolvane::app::tutorial::TourFacts facts;
    // Reads the member at each call, so setSteamPresent() can change the answer under a living
    // tour.
    facts.steamPresent = [this] { return steamPresent_; };
    facts.whiskyReady = [] { return false; };
    facts.bottleName = [] { return std::string("Steam"); };
    facts.programPath = [] { return std::string("/nowhere/tolvane-studio"); };
    facts.openSteam = [] {};
    facts.openCrossOverPage = [] {};
    launcher_ = std::make_unique<tolvane::app::launch::testing::OwnLauncher>(
        *library_, *optimizer_, std::filesystem::path(folder_.filePath(QStringLiteral("support")).toStdString()));
    tour_ = std::make_unique<tolvane::app::tutorial::SetupTour>(
        *optimizer_, tolvane::app::tutorial::tourLaunchOf(launcher_->launcher), *library_,
        tolvane::app::input::LauncherInputSettings::shared(), *hud_, step, std::string(), std::move(facts),
        [this] { ++finishCount_; });
    // The QML engine may take over a parentless object returned from an invokable, and its garbage
    // collector could then delete what tour_ still owns.
    QQmlEngine::setObjectOwnership(tour_.get(), QQmlEngine::CppOwnership);
    return tour_.get();
}

// Missing keys fall back: a map of only {appID: 10} gives game 10 with an empty name, marked
// Installed. Needs makeTour() first, since a studio tour leaves optimizer_ null.
void TourFixtures::setGames(const QVariantList& games) {
    std::vector<tolvane::app::SteamGame> list;
    for (const QVariant& entry : games) {
        const QVariantMap map = entry.toMap();
        tolvane::app::SteamGame game;
        game.appID = map.value(QStringLiteral("appID")).toUInt();
        game.name = map.value(QStringLiteral("name")).toString();
        game.sourceEngine = QStringLiteral("CrossOver");
        game.installState = map.value(QStringLiteral("downloading")).toBool()
                                ? tolvane::steam::InstallState::Downloading
                                : tolvane::steam::InstallState::Installed;
        list.push_back(game);
    }
    runtime_->gameList = list;
    optimizer_->syncGames(std::move(list));
}

void TourFixtures::setProfile() { optimizer_->setProfile(tolvane::app::optimize::testing::tunedProfile()); }

void TourFixtures::setSteamPresent(bool present) {
    // Set before the signal goes out, so a reader answering it gets the new value.
    steamPresent_ = present;
    emit tour_->changed();
}

void TourFixtures::holdBenchmark() { runtime_->close(); }

void TourFixtures::releaseBenchmark() { runtime_->open(); }

int TourFixtures::benchmarkRuns() const { return runtime_->benchmarkRuns; }

QVariantList TourFixtures::launches() const {
    QVariantList list;
    for (const auto& launch : runtime_->launches) {
        QStringList arguments;
        for (const std::string& argument : launch.extraArgs) arguments.append(QString::fromStdString(argument));
        list.append(QVariantMap{{QStringLiteral("appID"), launch.appID}, {QStringLiteral("extraArgs"), arguments}});
    }
    return list;
}

bool TourFixtures::settingsWritten() const { return runtime_->lastApplyOptions.has_value(); }

// False also when no write was asked for; settingsWritten() tells the two cases apart.
bool TourFixtures::upscalerPreserved() const {
    return runtime_->lastApplyOptions && runtime_->lastApplyOptions->preserveUpscaler;
}

int TourFixtures::optimizerGame() const {
    return optimizer_->selectedGame() ? static_cast<int>(optimizer_->selectedGame()->appID) : 0;
}

// Reads the file anew on each call, so it shows what is on disk. A variable present but empty
// looks the same as an absent one.
QString TourFixtures::bottleHudEnabled() const {
    const auto value =
        tolvane::patchers::BottleConfigPatcher::value("MTL_HUD_ENABLED", readText(bottleConfig(folder_)));
    return value ? QString::fromStdString(*value) : QString();
}

QString TourFixtures::storedHudVisible() const {
    const std::optional<bool> stored = Defaults::storedFlag(prefs::kHUDVisible);
    if (!stored) return QString();
    return *stored ? QStringLiteral("true") : QStringLiteral("false");
}

// Leaves library_, launcher_ and optimizer_ null, and doesn't touch finishCount_, which only tours
// from makeTour() raise.
QObject* TourFixtures::makeStudioTour(int step) {
    release();
    for (const std::string_view key : {prefs::kShareLibrary.name, prefs::kTutorialCompleted.name}) {
        Defaults::removeName(key);
    }
    std::ofstream(bottleConfig(folder_), std::ios::binary) << "[EnvironmentVariables]\n";
    runtime_ = std::make_shared<tolvane::app::optimize::testing::ScriptedRuntime>();
    hud_ = std::make_unique<tolvane::app::HUDSettings>([this] { return bottleConfig(folder_); });
    tolvane::app::StoreSources sources;
    sources.supportFolder = [this] {
        return std::filesystem::path(folder_.filePath(QStringLiteral("Tolvane")).toStdString());
    };
    sources.hostSnapshot = [] { return tolvane::model::HostSnapshot{}; };
    sources.scan = [] { return tolvane::app::ScanResult{}; };
    sources.activeBottle = [] { return QStringLiteral("Steam"); };
    sources.bottleConfig = [this] { return bottleConfig(folder_); };
    sources.optimizerRuntime = [this] { return runtime_; };
    sources.engineServices = [] { return tolvane::app::EngineServices::system(); };
    // A raw pointer: hud_ must outlive the store, which is why release() resets the store first.
    sources.hudSettings = hud_.get();
    sources.bridge = &tolvane::app::MobileBridge::shared();
    store_ = std::make_unique<tolvane::app::TolvaneStore>(std::move(sources));
    store_->setShowTutorial(true);
    factory_ = tolvane::app::makeTourFactory(*store_);
    tour_.reset(factory_->create());
    tour_->go(step);
    QQmlEngine::setObjectOwnership(tour_.get(), QQmlEngine::CppOwnership);
    return tour_.get();
}

// Blocks for up to one second. The port must fit 0 to 65535, as the cast wraps larger numbers:
// 65537 would try port 1.
bool TourFixtures::listening(int port) const {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    return socket.waitForConnected(1000);
}

bool TourFixtures::attachPad(const QString& name) {
    // Static so that the characters behind c_str() stay in place after the call returns, until the
    // next attachPad().
    static std::string padName;
    padName = name.toStdString();
    // The new pad is built before the assignment destroys the previous one, so both exist for a
    // moment unless detachPad() came first.
    pad_ = std::make_unique<tolvane::testing::SdlVirtualPad>(padName.c_str());
    return pad_->attached();
}

void TourFixtures::detachPad() { pad_.reset(); }
