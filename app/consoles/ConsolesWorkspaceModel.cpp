/*
 * Turns the emulation engine's published state into the strings, lists and maps the page's views
 * bind to, and the views' calls into engine requests. Derived values are not stored: a getter
 * reads the engine afresh, and the connections made in the constructor tell the views when to read
 * again. The state kept here is the tab, the filter, the two switches and whether the page is
 * shown. appear() and disappear() bracket the keyboard filter and the play-time tracking; in
 * between, the engine's signals start or end that tracking through followRunning() and
 * followSession().
 */
#include "app/consoles/ConsolesWorkspaceModel.h"

#include <QWindow>

#include <array>

#include "app/artwork/ArtKeys.h"
#include "app/consoles/ConsoleGrid.h"
#include "app/consoles/ConsoleKeyFilter.h"
#include "app/consoles/CoreRegistryRows.h"
#include "app/consoles/DownloadRows.h"
#include "app/consoles/FileRouting.h"
#include "app/consoles/InspectorLines.h"
#include "app/consoles/StageTexts.h"
#include "app/consoles/TrackingKeys.h"
#include "app/emulation/InstallKinds.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/host/MachineFacts.h"
#include "app/launch/PlaytimeTracker.h"

namespace tolvane::app::consoles {

namespace {

using emulation::ZentarisEngine;

// Plain pointers to string literals, so the table below can be constexpr; tabs() reads them as
// Latin-1, which the texts have to stay within.
struct Tab {
    const char* id;
    const char* label;
    const char* symbol;
};

// The order is the order shown, and returnToStart() goes to the first entry. The ids are also
// compared as literals in showsReadyPill(), showsFilterField() and the showTab() callers, so
// renaming one means changing it there and in the default of activeTab_.
constexpr std::array<Tab, 4> kTabs = {{
    {"consoles", "33 Consoles", "square.grid.2x2"},
    {"cores", "Core Registry", "cpu"},
    {"inspector", "Bootloader", "doc.text.magnifyingglass"},
    {"downloads", "Downloads", "arrow.down.circle"},
}};

// Passes the length along, because a string_view need not end in a null character.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

// The words are what the views compare against. With no default case, a compiler that warns about
// enums can point out a tone added later; the empty string is left for a value outside the
// enumerators.
QString toneName(RowTone tone) {
    switch (tone) {
    case RowTone::installed: return QStringLiteral("installed");
    case RowTone::downloading: return QStringLiteral("downloading");
    case RowTone::waiting: return QStringLiteral("waiting");
    }
    return {};
}

// The word is the enumerator's name except for builtInTag, which the views get as "builtIn".
QString trailingName(TrailingControl control) {
    switch (control) {
    case TrailingControl::builtInTag: return QStringLiteral("builtIn");
    case TrailingControl::installing: return QStringLiteral("installing");
    case TrailingControl::repository: return QStringLiteral("repository");
    case TrailingControl::download: return QStringLiteral("download");
    case TrailingControl::installed: return QStringLiteral("installed");
    }
    return {};
}

// Keeps the order of the lines; the plan and the inspection both go through here, so the details
// card reads one shape.
QVariantList lineMaps(const std::vector<InspectorLine>& lines) {
    QVariantList maps;
    for (const InspectorLine& line : lines) {
        maps.append(QVariantMap{{QStringLiteral("label"), line.label}, {QStringLiteral("value"), line.value}});
    }
    return maps;
}

}  // namespace

// Models holds references, so copying it copies none of the objects, and engine_ is the same
// engine as models_.engine. They have to outlive this model, since its destructor can still call
// the engine and the tracker.
ConsolesWorkspaceModel::ConsolesWorkspaceModel(Models models, ConsolesSessions sessions, QObject* parent)
    : QObject(parent), models_(models), sessions_(std::move(sessions)), engine_(models.engine) {
    // Connects one engine signal straight to several signals of this model, with no slot in
    // between.
    const auto forward = [this](auto signal, std::initializer_list<void (ConsolesWorkspaceModel::*)()> targets) {
        for (const auto target : targets) connect(&engine_, signal, this, target);
    };
    using M = ConsolesWorkspaceModel;
    // The catalog decides more than the grid: the ready count in the header, the active cores on
    // the stage, the registry rows and the ready pill of the downloads tab are read again too.
    forward(&ZentarisEngine::catalogChanged,
            {&M::catalogChanged, &M::stageChanged, &M::gridChanged, &M::registryChanged, &M::downloadsChanged});
    forward(&ZentarisEngine::downloadCatalogChanged, {&M::downloadsChanged});
    forward(&ZentarisEngine::activeDownloadsChanged, {&M::downloadsChanged});
    forward(&ZentarisEngine::isDownloadingAllChanged, {&M::downloadsChanged});
    // The braced list compiles only while these signals share one signature; a signal with other
    // parameters needs its own connect.
    for (const auto signal :
         {&ZentarisEngine::sessionInfoChanged, &ZentarisEngine::isBusyChanged, &ZentarisEngine::statusBannerChanged,
          &ZentarisEngine::connectedGamepadNameChanged, &ZentarisEngine::hasRenderedFrameChanged}) {
        connect(&engine_, signal, this, &M::stageChanged);
    }
    for (const auto signal : {&ZentarisEngine::isScanningDiscsChanged, &ZentarisEngine::scannedGamesChanged,
                              &ZentarisEngine::lastScanSummaryChanged, &ZentarisEngine::lastBootloaderPlanChanged,
                              &ZentarisEngine::lastInspectionChanged, &ZentarisEngine::lastInspectedPathChanged}) {
        connect(&engine_, signal, this, &M::inspectorChanged);
    }
    // The filter narrows three tabs, so a change of it refreshes all three, whichever is showing.
    // The inspector has no filter and is left out.
    connect(this, &M::filterTextChanged, this, &M::gridChanged);
    connect(this, &M::filterTextChanged, this, &M::registryChanged);
    connect(this, &M::filterTextChanged, this, &M::downloadsChanged);
    connect(this, &M::onlyReadyConsolesChanged, this, &M::gridChanged);
    // Screenshot mode is one of the inputs of picture(), hence the stage is read again.
    connect(this, &M::screenshotModeChanged, this, &M::stageChanged);
    // A change of the running state may begin or end tracking, while a new source path or a
    // started session may only begin it.
    connect(&engine_, &ZentarisEngine::isRunningChanged, this, &M::followRunning);
    connect(&engine_, &ZentarisEngine::activeSourcePathChanged, this, &M::followSession);
    // Not on every new session info: a game opened over another publishes its info before its file, and the key
    // of the two together would be neither game's. A new session's start comes once both are published.
    connect(&engine_, &ZentarisEngine::gameSessionStarted, this, &M::followSession);
}

// Covers a model destroyed while its page still shows; after a normal leave, disappear() returns
// at once. The session callbacks may be called from here, so what they capture must still be
// alive.
ConsolesWorkspaceModel::~ConsolesWorkspaceModel() { disappear(); }

QVariantList ConsolesWorkspaceModel::tabs() {
    QVariantList list;
    for (const Tab& tab : kTabs) {
        list.append(QVariantMap{{QStringLiteral("id"), QString::fromLatin1(tab.id)},
                                {QStringLiteral("label"), QString::fromLatin1(tab.label)},
                                {QStringLiteral("symbol"), QString::fromLatin1(tab.symbol)}});
    }
    return list;
}

// The public way in counts as the user's pick and is animated; the page's own turns call showTab()
// with false.
void ConsolesWorkspaceModel::setActiveTab(const QString& tab) { showTab(tab, true); }

// An unknown id or the tab already showing changes nothing, not even the animation flag. Going
// from "consoles" to "cores" with the flag false and animated true emits tabChangeAnimatedChanged
// first, then activeTabChanged.
void ConsolesWorkspaceModel::showTab(const QString& tab, bool animated) {
    const bool known = std::any_of(kTabs.begin(), kTabs.end(), [&](const Tab& t) { return tab == t.id; });
    if (!known || tab == activeTab_) return;
    // Told before the tab changes, so the views know how to show the change when it comes.
    if (animated != tabChangeAnimated_) {
        tabChangeAnimated_ = animated;
        emit tabChangeAnimatedChanged();
    }
    activeTab_ = tab;
    emit activeTabChanged();
}

// Stores the text as typed, untrimmed, so the field does not lose a blank while the user is still
// writing. The equality check keeps a two-way binding from echoing the same value back and forth.
void ConsolesWorkspaceModel::setFilterText(const QString& value) {
    if (value == filterText_) return;
    filterText_ = value;
    emit filterTextChanged();
}

void ConsolesWorkspaceModel::setOnlyReadyConsoles(bool on) {
    if (on == onlyReadyConsoles_) return;
    onlyReadyConsoles_ = on;
    emit onlyReadyConsolesChanged();
}

void ConsolesWorkspaceModel::setScreenshotMode(bool on) {
    if (on == screenshotMode_) return;
    screenshotMode_ = on;
    emit screenshotModeChanged();
}

// --- header ------------------------------------------------------------------------------------------------

QString ConsolesWorkspaceModel::readyPillText() const {
    return QStringLiteral("Ready (") + QString::number(engine_.readySystemsCount()) + QLatin1Char(')');
}

bool ConsolesWorkspaceModel::showsReadyPill() const { return activeTab_ == QLatin1String("consoles"); }

bool ConsolesWorkspaceModel::showsFilterField() const { return activeTab_ != QLatin1String("inspector"); }

// --- stage -------------------------------------------------------------------------------------------------

QString ConsolesWorkspaceModel::stageTitle() const { return consoles::stageTitle(engine_.sessionInfo()); }

// The consoles:: prefix is needed here and in the similar getters: without it the member of the
// same name hides the free function and the call does not compile.
QString ConsolesWorkspaceModel::stageCaption() const { return consoles::stageCaption(engine_.sessionInfo()); }

// Tests for a session before dereferencing it; without one the facts are empty.
QString ConsolesWorkspaceModel::frameFacts() const {
    return engine_.sessionInfo() ? frameFactsText(*engine_.sessionInfo()) : QString();
}

QString ConsolesWorkspaceModel::activeCoresText() const { return consoles::activeCoresText(engine_.readyCoresCount()); }

QString ConsolesWorkspaceModel::legendText() const { return inputLegendText(engine_.connectedGamepadName()); }

QString ConsolesWorkspaceModel::busyText() const { return consoles::busyText(engine_.statusBanner()); }

QString ConsolesWorkspaceModel::picture() const {
    // A null image means the sink holds no frame yet. This is passed on separately from
    // hasRenderedFrame(), so stagePicture() can weigh the two apart.
    const bool hasLatestFrame = !engine_.frameSink()->latestFrame().isNull();
    switch (stagePicture(screenshotMode_, hasLatestFrame, engine_.hasRenderedFrame(), engine_.isBusy())) {
    case StagePicture::still: return QStringLiteral("still");
    case StagePicture::live: return QStringLiteral("live");
    case StagePicture::busy: return QStringLiteral("busy");
    case StagePicture::idle: return QStringLiteral("idle");
    }
    return {};
}

QVariantList ConsolesWorkspaceModel::demoPills() const {
    QVariantList pills;
    for (const DemoPill& pill : kDemoPills) {
        pills.append(QVariantMap{{QStringLiteral("label"), text(pill.label)},
                                 {QStringLiteral("key"), text(pill.key)},
                                 {QStringLiteral("active"), isDemoPillActive(pill.key, engine_.sessionInfo())}});
    }
    return pills;
}

// --- consoles tab and core registry --------------------------------------------------------------------------

QVariantList ConsolesWorkspaceModel::gridSections() const {
    // Without a catalog the grid is empty; catalogChanged brings the views back here once there is
    // one.
    const auto& catalog = engine_.catalog();
    if (!catalog) return {};
    // The same set serves the ready-only filter and the cards' ready flag, so a card cannot
    // contradict the filter that kept it.
    const std::set<std::string>& ready = engine_.catalogCaches().availableSystemIDs;
    QVariantList sections;
    for (const GridSection& section :
         consoles::gridSections(catalog->systems, ready, filterText_, onlyReadyConsoles_)) {
        QVariantList cards;
        for (const emulation::ZentSystemEntry& system : section.systems) {
            const bool isReady = ready.contains(system.id);
            const std::optional<emulation::ZentCoreEntry> core = engine_.activeCore(system.id);
            // Worked out with the same inputs as in activateCard(), so the word on the card
            // matches what a click does.
            const CardAction action = cardAction(system.id, isReady, core);
            cards.append(
                QVariantMap{{QStringLiteral("id"), QString::fromStdString(system.id)},
                            {QStringLiteral("title"), displayName(system)},
                            {QStringLiteral("ready"), isReady},
                            {QStringLiteral("subtitle"), coreSubtitle(system, core)},
                            {QStringLiteral("actionWord"), actionWord(action)},
                            {QStringLiteral("accentAction"), action != CardAction::getEngine},
                            {QStringLiteral("artKey"), artwork::consoleArtKey(QString::fromStdString(system.id))}});
        }
        // Counts the systems in this section as returned for the current filter, which is also the
        // number of cards: three cards give a count of 3.
        sections.append(QVariantMap{{QStringLiteral("family"), QString::fromStdString(section.family)},
                                    {QStringLiteral("count"), static_cast<int>(section.systems.size())},
                                    {QStringLiteral("cards"), cards}});
    }
    return sections;
}

// The catalog is handed over without a check, unlike in gridSections(), because registryCores()
// takes it as it is, present or not.
QVariantList ConsolesWorkspaceModel::registryRows() const {
    QVariantList rows;
    for (const emulation::ZentCoreEntry& core : registryCores(engine_.catalog(), filterText_)) {
        rows.append(QVariantMap{{QStringLiteral("id"), QString::fromStdString(core.id)},
                                {QStringLiteral("name"), QString::fromStdString(core.name)},
                                {QStringLiteral("tier"), QString::fromStdString(core.tier)},
                                {QStringLiteral("version"), QString::fromStdString(core.version)},
                                {QStringLiteral("detail"), registryDetailLine(core)},
                                {QStringLiteral("available"), core.available_now},
                                {QStringLiteral("stateWord"), registryStateWord(core)}});
    }
    return rows;
}

// --- inspector ---------------------------------------------------------------------------------------------

bool ConsolesWorkspaceModel::showsScanResults() const {
    // True from the start of a scan, and still true after one that found nothing as long as it
    // left a summary, so the card can report the empty result.
    return engine_.isScanningDiscs() || !engine_.scannedGames().empty() || !engine_.lastScanSummary().isEmpty();
}

QVariantList ConsolesWorkspaceModel::scannedRows() const {
    QVariantList rows;
    for (const emulation::ZentScannedConsoleItem& item : engine_.scannedGames()) {
        // The path is what a row hands back to inspectGame() or bootGame(); the key comes from the
        // boot entry instead, so two items sharing a path but not a boot entry keep different
        // keys.
        rows.append(QVariantMap{{QStringLiteral("path"), QString::fromStdString(item.path)},
                                {QStringLiteral("key"), QString::fromStdString(item.boot_entry_path)},
                                {QStringLiteral("title"), QString::fromStdString(item.title)},
                                {QStringLiteral("systemName"), QString::fromStdString(item.system_name)},
                                {QStringLiteral("gameID"), QString::fromStdString(item.game_id)},
                                {QStringLiteral("sizeText"), scannedSizeText(item)},
                                {QStringLiteral("detail"), scannedDetailLine(item)},
                                {QStringLiteral("encrypted"), isEncrypted(item)}});
    }
    return rows;
}

// A plan wins over an inspection when both are there. detailLines() tests in the same order and
// must keep doing so, or the card would show one kind with the lines of the other.
QString ConsolesWorkspaceModel::detailKind() const {
    if (engine_.lastBootloaderPlan()) return QStringLiteral("plan");
    if (engine_.lastInspection()) return QStringLiteral("inspection");
    return QStringLiteral("guide");
}

QVariantList ConsolesWorkspaceModel::detailLines() const {
    if (engine_.lastBootloaderPlan()) return lineMaps(planLines(*engine_.lastBootloaderPlan()));
    if (engine_.lastInspection()) {
        return lineMaps(inspectionLines(*engine_.lastInspection(), engine_.lastInspectedPath()));
    }
    // The guide has no lines of its own.
    return {};
}

// --- downloads ---------------------------------------------------------------------------------------------

QVariantMap ConsolesWorkspaceModel::downloadsHeader() const {
    const auto& catalog = engine_.downloadCatalog();
    const ReadyPill pill = readyPill(catalog, engine_.readySystemsCount());
    // Zero while there is no catalog. The title and the enabled state of the download-all button
    // are both given this number, so they cannot disagree about what is left.
    const int missing = catalog ? missingDownloadCount(catalog->entries) : 0;
    return {{QStringLiteral("pillText"), pill.text},
            {QStringLiteral("pillAllReady"), pill.allReady},
            {QStringLiteral("missing"), missing},
            {QStringLiteral("allTitle"), downloadAllTitle(engine_.isDownloadingAll(), missing)},
            {QStringLiteral("allEnabled"), downloadAllEnabled(engine_.isDownloadingAll(), missing)}};
}

QVariantList ConsolesWorkspaceModel::downloadGroups() const {
    const auto& catalog = engine_.downloadCatalog();
    if (!catalog) return {};
    QVariantList groups;
    // The entries are filtered before they are grouped, so a group's badge and completeness are
    // reckoned from the matching entries alone.
    for (const DownloadGroup& group : consoles::downloadGroups(filteredDownloads(catalog->entries, filterText_))) {
        QVariantList rows;
        for (const emulation::ZentDownloadEntry& entry : group.members) {
            const auto known = engine_.activeDownloads().find(entry.id);
            // Kept optional because no download and a download with an empty status are different
            // cases: dotTone() and trailingControl() are given the difference, while the status
            // text is empty in both.
            const std::optional<QString> status =
                known != engine_.activeDownloads().end() ? std::optional<QString>(known->second) : std::nullopt;
            const QString statusText = status.value_or(QString());
            rows.append(QVariantMap{{QStringLiteral("id"), QString::fromStdString(entry.id)},
                                    {QStringLiteral("name"), QString::fromStdString(entry.name)},
                                    {QStringLiteral("badge"), kindBadge(entry.download_kind)},
                                    {QStringLiteral("installed"), entry.installed},
                                    {QStringLiteral("sizeText"), downloadSizeText(entry)},
                                    {QStringLiteral("systemsLine"), downloadSystemsLine(entry)},
                                    {QStringLiteral("status"), statusText},
                                    {QStringLiteral("statusTone"), toneName(statusTone(statusText))},
                                    {QStringLiteral("dotTone"), toneName(dotTone(entry, status))},
                                    {QStringLiteral("trailing"), trailingName(trailingControl(entry, status))}});
        }
        groups.append(QVariantMap{{QStringLiteral("family"), QString::fromStdString(group.family)},
                                  {QStringLiteral("badge"), group.badgeText()},
                                  {QStringLiteral("complete"), group.isComplete()},
                                  {QStringLiteral("rows"), rows}});
    }
    return groups;
}

// Also false while there is no catalog, not just when the filter matches nothing.
bool ConsolesWorkspaceModel::hasDownloadMatches() const {
    const auto& catalog = engine_.downloadCatalog();
    return catalog && !filteredDownloads(catalog->entries, filterText_).empty();
}

QString ConsolesWorkspaceModel::noDownloadMatchText() const { return noMatchText(filterText_); }

// --- showing and leaving -----------------------------------------------------------------------------------

void ConsolesWorkspaceModel::appear(QObject* window) {
    // A second call while shown does nothing, so the keyboard filter is not replaced while still
    // installed and no second demo is opened.
    if (shown_) return;
    shown_ = true;
    // The demo is opened only when there is no session, nothing is under way and no screenshot is
    // being rendered; otherwise it would take the place of what the engine already has.
    if (engine_.sessionInfo() || engine_.isBusy() || screenshotMode_) {
        engine_.resumeFromBackgroundIfNeeded();
    } else {
        engine_.openDemo(QStringLiteral("gb"), true);
    }
    // Catches up with a session that was running before the page showed, since followRunning() and
    // followSession() ignore signals while it is hidden. If such a signal has already begun the
    // tracking, the key check in beginTracking() prevents a second start.
    if (!screenshotMode_ && engine_.isRunning() && engine_.sessionInfo()) beginTracking();
    // The cast gives null for a null object or one that is not a QWindow; the page then shows
    // without the keyboard as a pad.
    auto* shownIn = qobject_cast<QWindow*>(window);
    if (shownIn != nullptr) {
        // Capturing this is sound because the model owns the filter and destroys it no later than
        // itself.
        keyFilter_ = std::make_unique<ConsoleKeyFilter>(engine_, [this] { return sessions_.sectionShown(); });
        keyWindow_ = shownIn;
        shownIn->installEventFilter(keyFilter_.get());
    }
}

void ConsolesWorkspaceModel::disappear() {
    if (!shown_) return;
    // Cleared first, so that engine signals raised by the calls below find the page hidden and do
    // not begin or end tracking themselves.
    shown_ = false;
    // keyWindow_ is a QPointer and turns null when the window is destroyed first. The filter is
    // taken off before it is deleted on the next line.
    if (keyWindow_) keyWindow_->removeEventFilter(keyFilter_.get());
    keyFilter_.reset();
    engine_.setStageFullScreen(false);
    // Screenshot mode still gives up the keyboard and the full-screen stage above; it skips just
    // the pause and the end of tracking.
    if (screenshotMode_) return;
    engine_.pauseForBackground();
    endTracking();
}

void ConsolesWorkspaceModel::returnToStart() {
    // Cleared here as well because showTab() returns early when the first tab is already showing.
    // A user who picked "cores" and then "consoles" leaves the flag true on the first tab, and
    // showTab() alone would not reset it.
    if (tabChangeAnimated_) {
        tabChangeAnimated_ = false;
        emit tabChangeAnimatedChanged();
    }
    showTab(QString::fromLatin1(kTabs.front().id), false);
    // The setters emit on a real change, so a page already in its starting state causes no
    // refresh.
    setFilterText(QString());
    setOnlyReadyConsoles(false);
}

void ConsolesWorkspaceModel::followRunning() {
    if (!shown_ || screenshotMode_) return;
    // Running without a session counts as not playing, and beginTracking() dereferences the
    // session, so both are required.
    if (engine_.isRunning() && engine_.sessionInfo()) {
        beginTracking();
    } else {
        endTracking();
    }
}

// Does not end anything when the conditions fail: a source path can change while nothing runs, and
// ending is left to followRunning() and disappear().
void ConsolesWorkspaceModel::followSession() {
    if (!shown_ || screenshotMode_) return;
    if (engine_.isRunning() && engine_.sessionInfo()) beginTracking();
}

void ConsolesWorkspaceModel::beginTracking() {
    // The callers check that a session exists before coming here; the reference is valid only
    // under that condition.
    const emulation::ZentSessionInfo& info = *engine_.sessionInfo();
    const QString systemID = QString::fromStdString(info.system_id);
    const QString title = QString::fromStdString(info.title);
    // Built from file, console and title together, so a changed source path can make a new key
    // even under the same title.
    const std::string key = sessionTrackingKey(engine_.activeSourcePath(), systemID, title).toStdString();
    // The running session is republished as it plays: only another game (or demo) starts another session.
    if (models_.playtime.activeSessionKey() == key) return;
    // Play time and the verified session start together here and end together in endTracking();
    // keep them paired.
    models_.playtime.beginSession(key);
    sessions_.beginVerifiedSession(title, engine_.activeSourcePath(), systemID);
}

// Can be reached with nothing begun, for example when the page is left after the engine never ran,
// so both calls have to accept that.
void ConsolesWorkspaceModel::endTracking() {
    models_.playtime.endActiveSession(false);
    sessions_.endVerifiedSession();
}

// --- actions -----------------------------------------------------------------------------------------------

void ConsolesWorkspaceModel::activateCard(const QString& systemID) {
    const auto& catalog = engine_.catalog();
    if (!catalog) return;
    // The card hands over an id, not the entry, so the system is looked up in the current catalog;
    // an id no longer in it is ignored.
    const auto system =
        std::find_if(catalog->systems.begin(), catalog->systems.end(),
                     [&](const emulation::ZentSystemEntry& s) { return s.id == systemID.toStdString(); });
    if (system == catalog->systems.end()) return;
    const bool ready = engine_.catalogCaches().availableSystemIDs.contains(system->id);
    // Decided anew at the click rather than taken from the card, so a core that arrived in the
    // meantime counts.
    switch (cardAction(system->id, ready, engine_.activeCore(system->id))) {
    case CardAction::playDemo: engine_.openDemo(demoKey(system->id), true); return;
    case CardAction::launchEngine: engine_.launchStandaloneEngine(systemID, std::nullopt); return;
    // Opens nothing itself: the view shows the chooser and returns the pick through
    // openChosenGame().
    case CardAction::openGame: emit gamePanelRequested(); return;
    case CardAction::getEngine:
        // The filter is set to the system's name before the tab turns, so the downloads are
        // already narrowed to it when they appear. This replaces whatever the user had typed.
        setFilterText(QString::fromStdString(system->name));
        setActiveTab(QStringLiteral("downloads"));
        engine_.setBanner(downloadOptionsBanner(*system));
        return;
    }
}

// The drop, the chooser and the inspector's boot all come through here, so a game gets the same
// machine facts whichever way it is opened. Memory is passed as whole gigabytes.
void ConsolesWorkspaceModel::openInHost(const QString& path) {
    const model::HostSnapshot& host = models_.machine.hostSnapshot();
    engine_.openFile(path, static_cast<int>(host.memoryGB), host.isAppleSilicon(), false);
}

// Uses the same test as handleDrop(), so a drag that is accepted is one that the drop can hand on.
bool ConsolesWorkspaceModel::takesDrop(const QList<QUrl>& urls) const { return firstLocalFile(urls).has_value(); }

bool ConsolesWorkspaceModel::handleDrop(const QList<QUrl>& urls) {
    const std::optional<QString> path = firstLocalFile(urls);
    if (!path) return false;
    openInHost(*path);
    // Goes by the path alone, without asking whether the opening succeeded. Likewise, the true
    // returned below means that a file was handed over, not that it runs.
    if (showsCoresAfterOpening(*path)) showTab(QStringLiteral("cores"), false);
    return true;
}

void ConsolesWorkspaceModel::openChosenGame(const QUrl& file) {
    // A URL that is not a local file is ignored without a message.
    if (file.isLocalFile()) openInHost(file.toLocalFile());
}

void ConsolesWorkspaceModel::installChosenCore(const QUrl& file) {
    if (!file.isLocalFile()) return;
    const QString path = file.toLocalFile();
    // The kind is judged from the path; whatever is not an engine bundle is installed as a
    // libretro core.
    if (emulation::chosenCoreKind(path) == emulation::InstallKind::Engine) {
        engine_.installEngineBundle(path);
    } else {
        engine_.installLibretroCore(path);
    }
    // The page turns to the registry in either case, without easing and without looking at the
    // outcome of the install.
    showTab(QStringLiteral("cores"), false);
}

// Called without folders, which leaves the choice of where to look to the engine.
void ConsolesWorkspaceModel::scanUsualFolders() { engine_.scanForConsoleGames(); }

void ConsolesWorkspaceModel::scanChosenFolder(const QUrl& folder) {
    // The braces make a list with the one chosen folder, so the usual ones are not named in this
    // scan.
    if (folder.isLocalFile()) engine_.scanForConsoleGames({folder.toLocalFile()});
}

void ConsolesWorkspaceModel::inspectGame(const QString& path) {
    const model::HostSnapshot& host = models_.machine.hostSnapshot();
    // Nothing is returned here: results reach the details card when the engine's plan or
    // inspection signals raise inspectorChanged.
    engine_.resolveBootloader(path, static_cast<int>(host.memoryGB), host.isAppleSilicon());
}

void ConsolesWorkspaceModel::bootGame(const QString& path) { openInHost(path); }

void ConsolesWorkspaceModel::enterStageFullScreen(bool withWindow) {
    // The stage and the window are separate states. disappear() switches the stage back but does
    // not ask the controller to take the window out of full screen.
    engine_.setStageFullScreen(true);
    if (withWindow) models_.fullScreen.ensureTolvaneFullScreen();
}

// Leaves the stage's own full-screen state as it is.
void ConsolesWorkspaceModel::toggleWindowFullScreen() { models_.fullScreen.toggleTolvaneFullScreen(); }

}  // namespace tolvane::app::consoles
