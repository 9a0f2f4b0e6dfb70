/*
 * Drives the setup tour for a view: it keeps the current step and the chosen game, listens to the
 * optimizer, the library and the launch, and turns their state into texts, lists and maps. Step
 * changes go through go(), which clamps the step, announces it and then starts that step's own
 * work. The readers work out their answer at each call, from the optimizer, the injected facts and
 * the few values kept here. The changed signal tells the view to read them again.
 */
#include "app/tutorial/SetupTour.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <filesystem>
#include <variant>

#include "app/about/Attributions.h"
#include "app/crossover/Bottles.h"
#include "app/crossover/HUDSettings.h"
#include "app/crossover/SteamStart.h"
#include "app/engine/EnginePages.h"
#include "app/input/LauncherInputSettings.h"
#include "app/library/SteamLibrary.h"
#include "app/optimize/OptimizerModel.h"
#include "app/settings/Defaults.h"
#include "app/settings/PreferenceKeys.h"
#include "app/text/ByteCountText.h"
#include "app/text/QtText.h"
#include "app/tutorial/TourSteps.h"
#include "app/whisky/Whisky.h"
#include "core/catalogue/GameCatalog.h"
#include "core/text/InstallFolder.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::tutorial {
namespace {

// The size is passed along because a string view need not end in a null character.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// An absent verdict becomes an invalid QVariant, so the view can tell "no verdict" from false.
QVariant verdict(const Verdict& ok) { return ok ? QVariant(*ok) : QVariant(); }

const char* railState(RailItem::State state) {
    switch (state) {
    case RailItem::State::done: return "done";
    case RailItem::State::current: return "current";
    case RailItem::State::ahead: break;
    }
    return "ahead";
}

QVariantMap badge(const char* text, const char* symbol, const char* tint) {
    return {{QStringLiteral("text"), QString::fromUtf8(text)},
            {QStringLiteral("symbol"), QString::fromLatin1(symbol)},
            {QStringLiteral("tint"), QString::fromLatin1(tint)}};
}

}  // namespace

// The facts are functions, not values, so a bottle or tool set up while the tour is open is seen
// at the next read. Whoever builds the tour may pass other functions or leave some empty; an empty
// one counts as "no" or does nothing.
TourFacts TourFacts::system() {
    TourFacts facts;
    facts.steamPresent = [] {
        // With the error code a path that cannot be examined counts as absent; the other overload
        // would throw into the caller.
        std::error_code error;
        return std::filesystem::exists(CrossOverEngine::steamExecutable(), error);
    };
    facts.whiskyReady = [] {
        const QFileInfo tool(whisky::Whisky::configured().toolPath());
        return tool.isFile() && tool.isExecutable();
    };
    facts.bottleName = [] { return CrossOverEngine::discoverBottleName(); };
    facts.programPath = [] { return QCoreApplication::applicationFilePath().toStdString(); };
    facts.openSteam = [] { CrossOverEngine::openSteam(); };
    facts.openCrossOverPage = [] { QDesktopServices::openUrl(EnginePages::crossOver()); };
    return facts;
}

// The optimizer, library and settings are held by reference and must outlive the tour. The opening
// step is set directly, not through go(), so neither stepChanged nor the step's entry work happens
// here. The game count is taken now, so that onGamesChanged() reacts to later differences.
SetupTour::SetupTour(optimize::OptimizerModel& optimizer, TourLaunch launch, SteamLibrary& library,
                     input::LauncherInputSettings& inputSettings, HUDSettings& hudSettings,
                     std::optional<long long> stepOverride, std::string environmentStep, TourFacts facts,
                     std::function<void()> onFinish, QObject* parent)
    : QObject(parent),
      optimizer_(optimizer),
      launch_(std::move(launch)),
      library_(library),
      inputSettings_(inputSettings),
      hudSettings_(hudSettings),
      facts_(std::move(facts)),
      onFinish_(std::move(onFinish)),
      step_(openingStep(stepOverride, environmentStep)),
      hudVisible_(hudSettings.isVisible()),
      shareWithPhone_(Defaults::read(prefs::kShareLibrary)),
      gameCount_(optimizer.games().size()) {
    using optimize::OptimizerModel;
    connect(&optimizer_, &OptimizerModel::stateChanged, this, &SetupTour::onStateChanged);
    // One loop can serve these signals because they share a signature; a signal with other
    // parameters needs its own connect.
    for (auto signal :
         {&OptimizerModel::profileChanged, &OptimizerModel::reportChanged, &OptimizerModel::messageChanged}) {
        connect(&optimizer_, signal, this, &SetupTour::changed);
    }
    if (launch_.watchUnderWay) launch_.watchUnderWay(this, [this] { emit changed(); });
    connect(&library_, &SteamLibrary::gamesChanged, this, &SetupTour::onGamesChanged);
    // Moves and choices are passed on as changed, since the footer, the rail and the launch texts
    // all depend on them.
    connect(this, &SetupTour::stepChanged, this, &SetupTour::changed);
    connect(this, &SetupTour::chosenChanged, this, &SetupTour::changed);
}

SetupTour::~SetupTour() = default;

int SetupTour::stepCount() const { return kStepCount; }

// A target outside the tour is clamped first, so pressing on at an end gives the same step and
// raises no signal. The step is stored before stepChanged, so listeners already read the new one,
// and the entry work follows last.
void SetupTour::go(int target) {
    const int next = clampStep(target);
    if (next == step_) return;
    step_ = next;
    emit stepChanged();
    onStepChanged();
}

void SetupTour::onStepChanged() {
    if (step_ == 4) controllerMonitor_.refresh();
    if (step_ == 1) {
        // A measurement that has only just started is left alone; without a report one is started (the optimizer
        // ignores the request while one runs).
        if (const auto* measuring = std::get_if<optimize::OptimizerState::Measuring>(&optimizer_.state().value);
            measuring && measuring->progress == 0) {
            return;
        }
        if (!optimizer_.report()) optimizer_.runBenchmark();
    }
}

void SetupTour::onStateChanged() {
    // The tour moves on by itself only from the measuring step. A calibration that ends while the
    // user is on another step leaves them there.
    if (std::holds_alternative<optimize::OptimizerState::Ready>(optimizer_.state().value) && step_ == 1) go(2);
    emit changed();
}

void SetupTour::onGamesChanged() {
    const std::size_t count = optimizer_.games().size();
    // Only a different number of games leads to a new try at the default choice, and that try does
    // nothing once a game is chosen. The view is told to reread in either case, as names or
    // download states may differ.
    if (count != gameCount_) {
        gameCount_ = count;
        applyDefaultGame();
    }
    emit changed();
}

void SetupTour::shown() {
    applyDefaultGame();
    controllerMonitor_.refresh();
}

// A choice already made is kept. Otherwise the optimizer's selected game wins, even one still
// downloading, and failing that the first playable game of the list. With neither, the choice
// stays empty and no signal is sent, so a later change of the list can try again. A default found
// here is not handed to the optimizer, unlike one made by chooseGame().
void SetupTour::applyDefaultGame() {
    if (chosen_) return;
    if (optimizer_.selectedGame()) {
        chosen_ = optimizer_.selectedGame();
    } else {
        for (const SteamGame& game : optimizer_.games()) {
            if (game.isPlayable()) {
                chosen_ = game;
                break;
            }
        }
    }
    if (chosen_) emit chosenChanged();
}

void SetupTour::finish() {
    if (onFinish_) onFinish_();
}

void SetupTour::advance() {
    // Worked out from the same three inputs as the footerAction() map, so the button does what its
    // label says. While it shows a measurement, pressing it has no effect.
    const FooterAction action = tutorial::footerAction(step_, optimizer_.profile().has_value(), chosen_.has_value());
    if (action.finishes) {
        finish();
    } else if (!action.measuring) {
        go(action.target);
    }
}

void SetupTour::chooseGame(int appID) {
    for (const SteamGame& game : optimizer_.games()) {
        if (static_cast<int>(game.appID) == appID) {
            // Stored here before the optimizer is told, so a slot run by the optimizer's signals
            // already sees the new choice; chosenChanged comes when both agree. An ID that is not
            // in the list changes nothing.
            chosen_ = game;
            optimizer_.setSelectedGame(game);
            emit chosenChanged();
            return;
        }
    }
}

void SetupTour::rescanLibrary() { optimizer_.loadGames(true); }

void SetupTour::openSteam() {
    if (facts_.openSteam) facts_.openSteam();
}

void SetupTour::openCrossOverPage() {
    if (facts_.openCrossOverPage) facts_.openCrossOverPage();
}

void SetupTour::runBenchmark() { optimizer_.runBenchmark(); }

void SetupTour::refreshControllers() { controllerMonitor_.refresh(); }

void SetupTour::launchChosen() {
    if (!chosen_ || !launchEnabled()) return;
    // A copy, because slots run by changed could replace the chosen game before the launch gets
    // it. The flag is raised before that signal so that statusText() shows the optimizer's message
    // from then on.
    const SteamGame game = *chosen_;
    didStartLaunch_ = true;
    emit changed();
    if (launch_.launch) launch_.launch(game);
}

QString SetupTour::headerLine() const { return QString::fromStdString(tutorial::headerLine(step_)); }

QVariantList SetupTour::railItems() const {
    QVariantList items;
    int index = 0;
    for (const RailItem& item : tutorial::railItems(step_)) {
        items.append(QVariantMap{{QStringLiteral("index"), index++},
                                 {QStringLiteral("state"), QString::fromLatin1(railState(item.state))},
                                 {QStringLiteral("symbol"), qs(item.symbol)},
                                 {QStringLiteral("text"), qs(item.text)}});
    }
    return items;
}

QVariantMap SetupTour::footerAction() const {
    const FooterAction action = tutorial::footerAction(step_, optimizer_.profile().has_value(), chosen_.has_value());
    return {{QStringLiteral("measuring"), action.measuring},
            {QStringLiteral("label"), QString::fromStdString(action.label)},
            {QStringLiteral("symbol"), qs(action.symbol)},
            {QStringLiteral("prominent"), action.prominent},
            {QStringLiteral("finishes"), action.finishes},
            {QStringLiteral("target"), action.target}};
}

// Gathered anew for each reader, so one redraw of the step may look at the disk several times. A
// missing function short-circuits to false, and the bottle's name is asked for only when Steam was
// found, as the texts use it in that case alone.
InstallFacts SetupTour::installFacts() const {
    InstallFacts facts;
    facts.installed = facts_.programPath && liesInside(facts_.programPath(), text::installFolder());
    facts.crossOverReady = facts_.steamPresent && facts_.steamPresent();
    facts.whiskyReady = facts_.whiskyReady && facts_.whiskyReady();
    if (facts.crossOverReady && facts_.bottleName) facts.bottleName = facts_.bottleName();
    facts.gameCount = optimizer_.games().size();
    return facts;
}

QVariantList SetupTour::flowTiles() const {
    QVariantList tiles;
    for (const FlowTile& tile : tutorial::flowTiles(installFacts())) {
        tiles.append(QVariantMap{{QStringLiteral("symbol"), qs(tile.symbol)},
                                 {QStringLiteral("title"), QString::fromStdString(tile.title)},
                                 {QStringLiteral("detail"), QString::fromStdString(tile.detail)},
                                 {QStringLiteral("ok"), verdict(tile.ok)}});
    }
    return tiles;
}

QVariantList SetupTour::readinessRows() const {
    QVariantList rows;
    for (const ReadinessRow& row : tutorial::readinessRows(installFacts())) {
        rows.append(QVariantMap{{QStringLiteral("symbol"), qs(row.symbol)},
                                {QStringLiteral("title"), QString::fromStdString(row.title)},
                                {QStringLiteral("detail"), QString::fromStdString(row.detail)},
                                {QStringLiteral("ok"), verdict(row.ok)}});
    }
    return rows;
}

bool SetupTour::hasAnyEngine() const { return tutorial::hasAnyEngine(installFacts()); }

QString SetupTour::engineShortLabel() const { return qs(tutorial::engineShortLabel(installFacts())); }

// A failure is reported even if a profile from an earlier run is still there. Without a failure or
// a profile the answer is "running", also before a measurement has started.
QString SetupTour::measuringStatus() const {
    if (std::holds_alternative<optimize::OptimizerState::Failed>(optimizer_.state().value)) {
        return QStringLiteral("failed");
    }
    return optimizer_.profile() ? QStringLiteral("complete") : QStringLiteral("running");
}

QString SetupTour::failureText() const {
    const auto* failed = std::get_if<optimize::OptimizerState::Failed>(&optimizer_.state().value);
    return failed ? QStringLiteral("Calibration did not finish: ") + QString::fromStdString(failed->text) : QString();
}

QStringList SetupTour::profileNotes() const {
    QStringList notes;
    if (optimizer_.profile()) {
        for (const std::string& note : optimizer_.profile()->notes) notes.append(QString::fromStdString(note));
    }
    return notes;
}

QVariantList SetupTour::gameRows() const {
    QVariantList rows;
    for (const SteamGame& game : optimizer_.games()) {
        QVariantMap row{
            {QStringLiteral("appID"), static_cast<int>(game.appID)},
            {QStringLiteral("name"), game.name},
            {QStringLiteral("source"), game.sourceEngine},
            {QStringLiteral("sizeText"), game.sizeBytes == 0 ? QString() : fileByteCountText(game.sizeBytes)},
            {QStringLiteral("executable"), game.detectedExecutable.value_or(QString())},
            {QStringLiteral("selected"), chosen_ && chosen_->appID == game.appID}};
        // Merges the badge's text, symbol and tint into the row. A game still downloading shows
        // that even if it has a tuned target, and a playable game without a target gets none of
        // the three keys.
        if (!game.isPlayable()) {
            row.insert(badge("Downloading", "arrow.down.circle", "orange"));
        } else if (optimizer_.target(game.appID)) {
            row.insert(badge("Auto-Tuned", "wand.and.stars", "green"));
        }
        rows.append(row);
    }
    return rows;
}

void SetupTour::setHudVisible(bool visible) {
    if (hudVisible_ != visible) {
        hudVisible_ = visible;
        emit hudVisibleChanged();
    }
    // Written even when the value kept here already agrees: that copy dates from the tour's start,
    // and the setting may have been changed elsewhere since.
    hudSettings_.setVisible(visible);
}

void SetupTour::setShareWithPhone(bool share) {
    if (shareWithPhone_ != share) {
        shareWithPhone_ = share;
        emit shareWithPhoneChanged();
    }
    // Stored on every call for the same reason as the HUD switch, while the signal is kept for
    // real changes.
    Defaults::write(prefs::kShareLibrary, share);
}

QString SetupTour::launchHeading() const {
    return chosen_ ? QStringLiteral("Ready to Launch ") + chosen_->name
                   : QStringLiteral("Ready to Enter Tolvane Studio");
}

QString SetupTour::profileLine() const {
    const auto& profile = optimizer_.profile();
    if (!profile) return {};
    return QString::fromStdString(profile->resolution + " · " + profile->upscaleMode + " · " + profile->qualityTier +
                                  " · " + std::to_string(profile->refreshRateHz) + " Hz");
}

// A game the catalogue does not know gives no warning, so a false answer means "not known to use
// it" rather than "has none".
bool SetupTour::showsAntiCheatWarning() const {
    if (!chosen_) return false;
    const catalogue::GameDefinition* definition = catalogue::definition(chosen_->appID);
    return definition && definition->facts.usesKernelAntiCheat;
}

QString SetupTour::antiCheatTitle() const {
    return showsAntiCheatWarning() ? QStringLiteral("Kernel Anti-Cheat Warning (") + chosen_->name + QLatin1Char(')')
                                   : QString();
}

QString SetupTour::antiCheatNote() const {
    // The definition can be dereferenced unchecked because showsAntiCheatWarning() is true only
    // when the same lookup gave one.
    return showsAntiCheatWarning() ? QString::fromStdString(catalogue::definition(chosen_->appID)->recommendedNote)
                                   : QString();
}

// A failure's text comes first, even before any launch. A failure with an empty text falls through
// to the optimizer's message, and statusIsError() makes the same test, so that message is not
// marked as an error.
QString SetupTour::statusText() const {
    if (const auto* failed = std::get_if<optimize::OptimizerState::Failed>(&optimizer_.state().value)) {
        if (!failed->text.empty()) return QString::fromStdString(failed->text);
    }
    if (didStartLaunch_) return QString::fromStdString(optimizer_.message());
    return {};
}

bool SetupTour::statusIsError() const {
    const auto* failed = std::get_if<optimize::OptimizerState::Failed>(&optimizer_.state().value);
    return failed && !failed->text.empty();
}

bool SetupTour::launchUnderWay() const { return launch_.underWay && launch_.underWay(); }

QString SetupTour::launchButtonTitle() const {
    if (!chosen_) return {};
    if (launchUnderWay()) return QStringLiteral("Working…");
    return (optimizer_.profile() ? QStringLiteral("Optimize & Launch ") : QStringLiteral("Launch ")) + chosen_->name;
}

bool SetupTour::launchEnabled() const {
    // Steam is asked about last, so the disk is looked at only when the other conditions hold. A
    // missing profile does not disable the launch; it changes the button's title and the hint.
    return chosen_ && !launchUnderWay() && chosen_->isPlayable() && facts_.steamPresent && facts_.steamPresent();
}

QVariantMap SetupTour::launchHint() const {
    if (!chosen_) return {};
    // Without Steam in the bottle nothing can launch: the first step's words say what is missing.
    if (!(facts_.steamPresent && facts_.steamPresent())) {
        // The temporary string lives until badge() returns, and badge() copies the text, so the
        // pointer is not used after its end.
        return badge(missingEngineText().c_str(), "exclamationmark.triangle.fill", "orange");
    }
    // The reasons that block a launch come before the advice to tune: a downloading game without a
    // profile shows the download hint.
    if (!chosen_->isPlayable()) return badge("Waiting for Steam download", "arrow.down.circle", "orange");
    if (!optimizer_.profile()) return badge("Run Step 2 to auto-tune first", "speedometer", "secondary");
    return {};
}

QString SetupTour::attributionDetail() const {
    QStringList names;
    // The names come from the attribution list, so a library added there appears here too. Only
    // the fixed tail goes through the platform wording, which leaves the names as listed.
    for (const about::Attribution& library : about::linkedAttributions()) {
        names.append(QString::fromStdString(library.name));
    }
    return QStringLiteral("Built on the open-source libraries ") + names.join(QStringLiteral(", ")) +
           qtText(text::platformWording(
               ", each under its own licence (listed on the About page). The optional outside tools "
               "Whisky, Sunshine and Moonlight (GPL-3.0) are only ever started as separate processes."));
}

}  // namespace tolvane::app::tutorial
