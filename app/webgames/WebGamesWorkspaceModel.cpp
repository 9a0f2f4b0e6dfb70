/*
 * Joins the browser to play-time keeping and the main window's full screen for the web games page.
 * Opening an entry goes to the browser first, then starts play time and a verified session, then
 * enters immersive mode if asked. While escapeFilter_ is set the page counts as shown, so repeated
 * calls of appear() or disappear() do nothing. The browser's session can outlast the page's
 * showing: appear() starts the sessions again for an entry left open, while backToHub() ends them
 * and closes it.
 */
#include "app/webgames/WebGamesWorkspaceModel.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

#include "app/artwork/CustomArtworkStore.h"
#include "app/cinema/GameFullScreenController.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/webgames/PageScripts.h"
#include "app/webgames/RawValueTable.h"
#include "app/webgames/WebGameCatalog.h"
#include "app/webgames/WebGamesPageTexts.h"
#include "core/steam/LocalConfig.h"

namespace tolvane::app::webgames {

namespace {

// The id "slow-roads" becomes "web:slow-roads". beginSessions() and playtimeText() must build the
// same key, or a card would not find the time its sessions recorded.
std::string gameKey(const std::string& id) { return "web:" + id; }

// Immersive mode gives the page a moment to lay out before its canvas takes the keyboard.
constexpr int kCanvasFocusDelayMilliseconds = 250;

// Must match a portal's id in the catalogue; otherwise guideHost() is empty and the hover help
// names no host.
constexpr const char* kGuidePortalID = "portal-lumoria-guide";

}  // namespace

WebGamesWorkspaceModel::WebGamesWorkspaceModel(WebGameBrowserController& browser, launch::PlaytimeTracker* playtime,
                                               gamer::TolvaneProfileManager* profiles,
                                               cinema::GameFullScreenController* fullScreen, QObject* parent)
    : QObject(parent),
      browser_(browser),
      hub_(&browser),
      playtime_(playtime),
      profiles_(profiles),
      fullScreen_(fullScreen) {}

// Covers a page destroyed without being left first. The browser and the services are held by
// reference or bare pointer and may be used here, so they must outlive the model.
WebGamesWorkspaceModel::~WebGamesWorkspaceModel() { disappear(); }

void WebGamesWorkspaceModel::setScreenshotMode(bool on) {
    if (screenshotMode_ == on) return;
    screenshotMode_ = on;
    emit screenshotModeChanged();
}

QString WebGamesWorkspaceModel::guideHost() const {
    for (const WebGameEntry& portal : catalog::portals()) {
        if (portal.id == kGuidePortalID) return QUrl(QString::fromStdString(portal.urlString)).host();
    }
    return {};
}

QString WebGamesWorkspaceModel::guideHelp() const { return webgames::guideHelp(guideHost()); }

QString WebGamesWorkspaceModel::addressPlaceholder() { return webgames::addressPlaceholder(); }

QVariantList WebGamesWorkspaceModel::presets() {
    QVariantList list;
    for (const WebGraphicsPreset preset : kAllWebGraphicsPresets) {
        list.append(QVariantMap{{QStringLiteral("name"), qtText(rawValue(preset))},
                                {QStringLiteral("symbol"), qtText(presetSymbol(preset))}});
    }
    return list;
}

QStringList WebGamesWorkspaceModel::agentProfiles() { return rawTexts(kAllWebBrowserAgentProfiles); }

QStringList WebGamesWorkspaceModel::bookmarkGenres() {
    // Every genre but the first, All.
    return rawTexts(kAllWebGameGenres).mid(1);
}

QObject* WebGamesWorkspaceModel::customArtwork() { return &artwork::CustomArtworkStore::shared(); }

QString WebGamesWorkspaceModel::percentText(double factor) { return webgames::percentText(factor); }

bool WebGamesWorkspaceModel::hasContent(const QString& text) { return webgames::hasContent(text); }

void WebGamesWorkspaceModel::beginSessions(const WebGameEntry& entry) {
    if (screenshotMode_) return;
    const std::string key = gameKey(entry.id);
    if (playtime_) playtime_->beginSession(key);
    if (profiles_) profiles_->beginVerifiedConsoleOrWebSession(QString::fromStdString(key), qtText(entry.title));
}

void WebGamesWorkspaceModel::endSessions() {
    if (screenshotMode_) return;
    if (playtime_) playtime_->endActiveSession(false);
    if (profiles_) profiles_->endVerifiedSessionIfNeeded();
}

void WebGamesWorkspaceModel::appear() {
    if (escapeFilter_) return;
    // Both lambdas hold this model, so the filter must not outlive it; disappear() takes it away,
    // at the latest from the destructor.
    escapeFilter_ = std::make_unique<ImmersiveEscapeFilter>([this] { return browser_.isImmersiveFullScreen(); },
                                                            [this] { exitImmersiveFullScreen(); });
    // A filter on the application sees events before their target objects do, whichever item has
    // the focus.
    QCoreApplication::instance()->installEventFilter(escapeFilter_.get());
    if (browser_.activeEntry()) beginSessions(*browser_.activeEntry());
}

void WebGamesWorkspaceModel::disappear() {
    // No filter means the page is not shown, so the destructor after an earlier call ends no
    // session twice.
    if (!escapeFilter_) return;
    QCoreApplication::instance()->removeEventFilter(escapeFilter_.get());
    escapeFilter_.reset();
    // The check matters because exitImmersiveFullScreen() also takes the window out of full
    // screen; a window that is full screen without immersive mode is left as it is.
    if (browser_.isImmersiveFullScreen()) exitImmersiveFullScreen();
    if (browser_.activeEntry()) endSessions();
}

void WebGamesWorkspaceModel::openWebGame(const QString& id, bool enterFullScreen) {
    const std::string wanted = id.toStdString();
    // The order decides when two lists hold the same id: the first match is opened and the search
    // ends. An id in none of them opens nothing and starts no session.
    for (const auto* list : {&browser_.customEntries(), &catalog::portals(), &catalog::games()}) {
        for (const WebGameEntry& entry : *list) {
            if (entry.id != wanted) continue;
            browser_.open(entry, enterFullScreen);
            beginSessions(entry);
            if (enterFullScreen) enterImmersiveFullScreen();
            return;
        }
    }
}

void WebGamesWorkspaceModel::launchFromAddressField(bool enterFullScreen) {
    const QString typed = hub_.searchOrURLText().trimmed();
    if (typed.isEmpty()) return;
    browser_.openRawURL(typed, enterFullScreen);
    // The sessions need an entry, not the typed text, so it is read back from the browser; with
    // none active no time is counted.
    if (browser_.activeEntry()) beginSessions(*browser_.activeEntry());
    if (enterFullScreen) enterImmersiveFullScreen();
}

bool WebGamesWorkspaceModel::saveAndOpenBookmark(const QString& title, const QString& rawURL, const QString& genre) {
    const auto chosen = webGameGenre(genre.toStdString());
    if (!chosen) return false;
    const auto entry = browser_.addCustomBookmark(title, rawURL, *chosen);
    if (!entry) return false;
    // Going through openWebGame() gives the new bookmark its sessions like every other entry of
    // the hub.
    openWebGame(QString::fromStdString(entry->id), false);
    return true;
}

void WebGamesWorkspaceModel::enterImmersiveFullScreen() {
    browser_.setImmersiveFullScreen(true);
    if (fullScreen_ && !fullScreen_->isTolvaneFullScreen()) fullScreen_->ensureTolvaneFullScreen();
    // With this model as the context object, the timer's call is dropped if the model is destroyed
    // before the delay is over.
    QTimer::singleShot(kCanvasFocusDelayMilliseconds, this, &WebGamesWorkspaceModel::focusGameCanvas);
}

void WebGamesWorkspaceModel::focusGameCanvas() { runPageScript(pagescripts::kCanvasFocusScript); }

void WebGamesWorkspaceModel::requestPageFullScreen() { runPageScript(pagescripts::kFullScreenRequestScript); }

void WebGamesWorkspaceModel::runPageScript(std::string_view script) {
    // The empty second argument means no callback, so the script's value is discarded.
    if (WebPageSurface* surface = browser_.surface()) surface->runJavaScript(qtText(script), {});
}

void WebGamesWorkspaceModel::exitImmersiveFullScreen() {
    // Cleared before the null check, so immersive mode ends even without a full-screen controller.
    browser_.setImmersiveFullScreen(false);
    if (!fullScreen_) return;
    // The window's own state decides, as the Workspace menu's item does: the flag follows it only through focus.
    fullScreen_->ensureMainWindowSupportsFullScreen();
    // The toggle works both ways, so without this check it would put a normal window into full
    // screen.
    if (fullScreen_->isTolvaneFullScreen()) fullScreen_->toggleTolvaneFullScreen();
}

// Unlike disappear(), this leaves the Escape filter installed, since the page stays shown and
// another game can be opened from the hub.
void WebGamesWorkspaceModel::backToHub() {
    exitImmersiveFullScreen();
    endSessions();
    browser_.closeBrowserSession();
}

QString WebGamesWorkspaceModel::playtimeText(const QString& id) const {
    if (!playtime_) return {};
    const std::int64_t minutes = playtime_->localMinutes(gameKey(id.toStdString()));
    return minutes < 1 ? QString() : QString::fromStdString(steam::formatMinutes(minutes));
}

}  // namespace tolvane::app::webgames
