/*
 * Keeps the state the stage shows for one browsing session and pushes it to three collaborators
 * that may come and go: the page surface, the engine profile and the compiled content rules. An
 * address flows from open or openRawURL through load to the surface, and what the page then
 * reports comes back through the show and set methods. Each setting is held here first, so a
 * surface or profile that appears later is brought up to date by attach() or profile(). The first
 * page may be held back until the rules are compiled. Saved ids and bookmarks are changed on
 * copies and stored whole.
 */
#include "app/webgames/WebGameBrowserController.h"

#include <QUuid>
#include <QVariantMap>

#include <cmath>

#include "app/input/ControllerMonitor.h"
#include "app/paths/Paths.h"
#include "app/settings/Defaults.h"
#include "app/webgames/BrowserEngineLibrary.h"
#include "app/webgames/NormalizeURL.h"
#include "app/webgames/PageScripts.h"
#include "app/webgames/RawValueTable.h"
#include "app/webgames/WebGameAdBlocker.h"
#include "app/webgames/WebGameCatalog.h"
#include "core/web/ContentRules.h"

namespace tolvane::app::webgames {

namespace {

constexpr const char* kBlankPage = "<html><body style='background:#0b0c10;'></body></html>";

// Strict parsing refuses malformed text instead of repairing it, so callers get either a usable
// address or none. The entry that carried the text can still be open without one.
std::optional<QUrl> validURL(const std::string& text) {
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty()) return std::nullopt;
    return url;
}

// An address such as a file path has no host, and its full text then serves as the name, so a
// title made from it is not blank.
QString hostOrWhole(const QUrl& url) { return url.host().isEmpty() ? url.toString() : url.host(); }

}  // namespace

// The stored values go straight into the fields, not through the setters, which would write them
// back and emit. Stored agent text that no longer names a profile falls back to optimizedWebKit.
// Rule compilation starts even with the blocker off, so a later switch-on finds the matcher.
WebGameBrowserController::WebGameBrowserController(QObject* parent)
    : QObject(parent), savedLists_(WebGameSavedLists::load()) {
    adBlockerEnabled_ = Defaults::read(prefs::kWebAdBlock);
    blockPopups_ = Defaults::read(prefs::kWebBlockPopups);
    if (const auto stored = Defaults::read(prefs::kWebAgentProfile)) {
        agentProfile_ = webBrowserAgentProfile(stored->toStdString()).value_or(WebBrowserAgentProfile::optimizedWebKit);
    }
    blocking_.setBlocking(adBlockerEnabled_);
    compileAndApplyAdBlocker();
}

QString WebGameBrowserController::activeEntryID() const {
    return activeEntry_ ? QString::fromStdString(activeEntry_->id) : QString();
}

void WebGameBrowserController::setImmersiveFullScreen(bool on) {
    if (isImmersiveFullScreen_ == on) return;
    isImmersiveFullScreen_ = on;
    emit isImmersiveFullScreenChanged();
}

// The state goes to the profile and also into the page script, because buildGraphicsAndCleanerJS
// passes the same switch to the page that is already open.
void WebGameBrowserController::setAdBlockerEnabled(bool on) {
    adBlockerEnabled_ = on;
    Defaults::write(prefs::kWebAdBlock, on);
    emit adBlockerEnabledChanged();
    applyAdBlockerState();
    applyGraphicsAndFocusScript();
}

void WebGameBrowserController::setBlockPopups(bool on) {
    blockPopups_ = on;
    Defaults::write(prefs::kWebBlockPopups, on);
    emit blockPopupsChanged();
}

// The engine gets the new user agent before the signal, which also announces the userAgent
// property derived from this profile.
void WebGameBrowserController::setAgentProfile(WebBrowserAgentProfile profile) {
    agentProfile_ = profile;
    Defaults::write(prefs::kWebAgentProfile, qtText(rawValue(profile)));
    applyUserAgent();
    emit agentProfileChanged();
}

void WebGameBrowserController::applyUserAgent() {
    if (profile_) profile_->setHttpUserAgent(userAgent());
}

// Until this succeeds, applyUserAgent and applyAdBlockerState have no profile to act on, so both
// are run again here to hand over what was set earlier. A failed creation leaves profile_ empty,
// and the next call tries again. The blocking_ member passed in is declared before profile_ and so
// is destroyed after it.
QObject* WebGameBrowserController::profile() {
    if (!profile_) {
        const QString folder = QString::fromStdString((Paths::support() / "WebData").string());
        profile_ = makeBrowserEngineProfile(this, folder, blocking_);
        if (!profile_) return nullptr;
        applyUserAgent();
        applyAdBlockerState();
    }
    return profile_->object();
}

// With no profile yet this does nothing, rather than loading the engine just to empty it.
void WebGameBrowserController::clearBrowserCaches() {
    if (profile_) profile_->clearHttpCacheAndCookies();
}

// Only the first name counts: an empty list gives an empty name, while a list that starts with an
// empty string gives "Controller". This keeps "no controller" apart from "a controller without a
// name".
void WebGameBrowserController::showConnectedControllers(const QStringList& names) {
    QString name;
    if (!names.isEmpty()) name = names.first().isEmpty() ? QStringLiteral("Controller") : names.first();
    if (name == connectedControllerName_) return;
    connectedControllerName_ = name;
    emit connectedControllerNameChanged();
}

// Repeated calls keep the first monitor, which is owned through its QObject parent.
void WebGameBrowserController::followControllers() {
    if (controllers_) return;
    controllers_ = new input::ControllerMonitor(this);
    const auto show = [this] {
        QStringList names;
        for (const QVariant& controller : controllers_->controllers()) {
            names.append(controller.toMap().value(QStringLiteral("name")).toString());
        }
        showConnectedControllers(names);
    };
    // The connection is made before following starts, so a change reported during the start is not
    // missed. The closing show() covers controllers already in the list, for which no signal need
    // come.
    connect(controllers_, &input::ControllerMonitor::controllersChanged, this, show);
    controllers_->setFollowing(true);
    show();
}

QString WebGameBrowserController::agentProfileText() const { return qtText(rawValue(agentProfile_)); }

// Text that names no profile is dropped without a signal, and the current profile stays.
void WebGameBrowserController::setAgentProfileText(const QString& text) {
    if (const auto profile = webBrowserAgentProfile(text.toStdString())) setAgentProfile(*profile);
}

// The namespace is spelled out because the member of the same name would hide the free function.
QString WebGameBrowserController::userAgent() const { return qtText(webgames::userAgent(agentProfile_)); }

// This is the size of the rule table, so it stays the same when blocking is off or the rules did
// not compile.
int WebGameBrowserController::activeRuleCount() const { return static_cast<int>(web::contentrules::kRuleCount); }

QString WebGameBrowserController::graphicsPresetText() const { return qtText(rawValue(graphicsPreset_)); }

// Common path of the picture setters: store, announce, then rerun the page script. During a batch
// the script call returns at once, but the signal still goes out for each value. Field and value
// must have exactly the same type for Value to be deduced.
template <typename Value>
void WebGameBrowserController::setGraphicsValue(Value& field, Value value) {
    field = value;
    emit graphicsChanged();
    applyGraphicsAndFocusScript();
}

void WebGameBrowserController::setBrightness(double value) { setGraphicsValue(brightness_, value); }
void WebGameBrowserController::setContrast(double value) { setGraphicsValue(contrast_, value); }
void WebGameBrowserController::setSaturation(double value) { setGraphicsValue(saturation_, value); }
void WebGameBrowserController::setPixelSharpness(bool on) { setGraphicsValue(pixelSharpness_, on); }
void WebGameBrowserController::setCrtScanlines(bool on) { setGraphicsValue(crtScanlines_, on); }
void WebGameBrowserController::setGameFocusMode(bool on) { setGraphicsValue(gameFocusMode_, on); }
void WebGameBrowserController::setMuteAudio(bool on) { setGraphicsValue(muteAudio_, on); }

// Zoom is a property of the surface and not part of the page script, so it takes effect even
// during a batch; attach() gives it to a new surface.
void WebGameBrowserController::setZoomScale(double scale) {
    zoomScale_ = scale;
    emit zoomScaleChanged();
    if (surface_) surface_->setZoomFactor(scale);
}

// The ids come out in the set's sorted order, not in the order they were saved.
QStringList WebGameBrowserController::savedIDList() const {
    QStringList ids;
    for (const std::string& id : savedLists_.savedIDs()) ids.push_back(QString::fromStdString(id));
    return ids;
}

// The equality test stops the field and the model from notifying each other endlessly when they
// are bound both ways.
void WebGameBrowserController::setAddressText(const QString& text) {
    if (addressText_ == text) return;
    addressText_ = text;
    emit addressTextChanged();
}

void WebGameBrowserController::setAddress(const QUrl& url) {
    addressText_ = url.toString();
    currentHost_ = url.host();
    emit addressTextChanged();
    emit currentHostChanged();
}

void WebGameBrowserController::setCounters(int blockedPopups, int hiddenAds) {
    blockedPopupsCount_ = blockedPopups;
    hiddenAdElementsCount_ = hiddenAds;
    emit blockedPopupsCountChanged();
    emit hiddenAdElementsCountChanged();
}

// All fields are set before the first signal, so a listener never sees the new entry beside the
// old title or host. The entry is copied, so later changes to the bookmarks don't touch it. An
// entry whose address does not parse still becomes active, with an empty host and nothing loaded.
// The counters and the crash reload allowance start afresh.
void WebGameBrowserController::open(const WebGameEntry& entry, bool enterFullScreen) {
    activeEntry_ = entry;
    addressText_ = QString::fromStdString(entry.urlString);
    currentTitle_ = QString::fromStdString(entry.title);
    const auto url = validURL(entry.urlString);
    currentHost_ = url ? url->host() : QString();
    emit activeEntryChanged();
    emit addressTextChanged();
    emit currentTitleChanged();
    emit currentHostChanged();
    setCounters(0, 0);
    crashReloads_.reset();
    if (url) load(*url);
    if (enterFullScreen) setImmersiveFullScreen(true);
}

// Without a surface only the shown address and the https state change; attach() later loads the
// active entry's own address.
void WebGameBrowserController::load(const QUrl& url) {
    setAddress(url);
    isSecureConnection_ = url.scheme() == QStringLiteral("https");
    emit isSecureConnectionChanged();
    if (surface_) surface_->load(url);
}

void WebGameBrowserController::openRawURL(const QString& typed, bool enterFullScreen) {
    const auto url = normalizeURL(typed);
    if (!url) return;
    const QString address = url->toString();
    // The first match wins, so a user's bookmark takes precedence over a catalogue entry with the
    // same address, and portals over games.
    for (const auto* list : {&savedLists_.customEntries(), &catalog::portals(), &catalog::games()}) {
        for (const WebGameEntry& entry : *list) {
            if (QString::fromStdString(entry.urlString).compare(address, Qt::CaseInsensitive) == 0) {
                open(entry, enterFullScreen);
                return;
            }
        }
    }
    const std::string host = url->host().toStdString();
    // The id comes from the host alone: a page on example.org gives "session-example.org", as does
    // any other page there, and an address without a host gives "session-web". The entry is only
    // opened, not added to the bookmarks.
    WebGameEntry entry{"session-" + (host.empty() ? std::string("web") : host),
                       hostOrWhole(*url).toStdString(),
                       address.toStdString(),
                       WebGameGenre::portals,
                       "Web Browser",
                       false,
                       true,
                       false,
                       true,
                       true,
                       "globe",
                       "1E40AF",
                       "0F172A",
                       "Live web browser session.",
                       false};
    open(entry, enterFullScreen);
}

void WebGameBrowserController::closeBrowserSession() {
    setImmersiveFullScreen(false);
    // Dropping the held address keeps a rule compilation that ends later from loading a page into
    // the closed session.
    pendingInitialURL_.reset();
    if (surface_) {
        // Media is paused while the page is still there; the blank page then replaces it, because
        // the surface stays attached and would otherwise keep the old page.
        surface_->pauseMedia();
        surface_->stop();
        surface_->loadHtml(QString::fromLatin1(kBlankPage));
    }
    activeEntry_.reset();
    currentTitle_ = QString::fromLatin1(kIdleTitle);
    currentHost_.clear();
    addressText_.clear();
    emit activeEntryChanged();
    emit currentTitleChanged();
    emit currentHostChanged();
    emit addressTextChanged();
    setNavigationState(false, false);
    setCounters(0, 0);
    setLoading(false);
    setLoadProgress(0.0);
}

void WebGameBrowserController::reloadOrStop() {
    if (!surface_) return;
    if (isLoading_) {
        surface_->stop();
    } else {
        // A reload asked for by the user renews the crash allowance, while the automatic one in
        // rendererCrashed uses it up.
        crashReloads_.reset();
        surface_->reload();
    }
}

// Passing null detaches. An active entry is loaded only into a surface with no address, so
// attaching one that already shows a page does not restart it. If blocking is on and the rules are
// not ready, the address is held for the compile callback, so the first page does not load
// unfiltered; with blocking off it loads at once.
void WebGameBrowserController::attach(WebPageSurface* surface) {
    surface_ = surface;
    if (!surface_) return;
    surface_->setZoomFactor(zoomScale_);
    const auto entryURL = activeEntry_ ? validURL(activeEntry_->urlString) : std::nullopt;
    const bool waitsForPage = entryURL && surface_->url().isEmpty();
    if (!hasAttemptedRuleCompile_ && adBlockerEnabled_) {
        if (waitsForPage) pendingInitialURL_ = *entryURL;
        compileAndApplyAdBlocker();
        return;
    }
    applyAdBlockerState();
    if (waitsForPage) load(*entryURL);
}

// The hiding script is replaced under one fixed name, so switching on and off does not pile up
// copies. Without a selector, as when the rules failed to compile, an empty script is passed even
// with blocking on.
void WebGameBrowserController::applyAdBlockerState() {
    blocking_.setBlocking(adBlockerEnabled_);
    if (!profile_) return;
    const bool hides = adBlockerEnabled_ && !hidingSelector_.isEmpty();
    profile_->replaceDocumentScript(
        QStringLiteral("tolvane-hiding-rule"),
        hides ? QString::fromStdString(pagescripts::hidingRuleScript(hidingSelector_.toStdString())) : QString());
}

void WebGameBrowserController::compileAndApplyAdBlocker() {
    // A compilation already under way is enough: its callback reads the held address when it ends,
    // so an attach() in the meantime need not start another.
    if (isCompilingRuleList_) return;
    isCompilingRuleList_ = true;
    WebGameAdBlocker::compileMatcher(this, [this](WebGameAdBlocker::Matcher matcher) {
        isCompilingRuleList_ = false;
        // Set even when no matcher came back, so a failure is not retried by each attach() and
        // does not hold pages back.
        hasAttemptedRuleCompile_ = true;
        // The selector must be read before the matcher is moved into blocking_ on the next step,
        // which leaves this pointer empty.
        hidingSelector_ = matcher ? QString::fromStdString(matcher->hidingSelector()) : QString();
        blocking_.setMatcher(std::move(matcher));
        applyAdBlockerState();
        if (!pendingInitialURL_) return;
        // The held address is taken out before loading so it is used once, and it loads only if an
        // entry is still open and the surface still has no page. By now the rules and the hiding
        // script are in place.
        const QUrl held = *pendingInitialURL_;
        pendingInitialURL_.reset();
        if (activeEntry_ && surface_ && surface_->url().isEmpty()) load(held);
    });
}

void WebGameBrowserController::storeSavedIDs(std::set<std::string> ids) {
    savedLists_.storeSavedIDs(std::move(ids));
    emit savedIDsChanged();
}

void WebGameBrowserController::toggleSaved(const QString& id) {
    std::set<std::string> ids = savedLists_.savedIDs();
    const std::string key = id.toStdString();
    // erase returns 0 when the id was absent, and only then is it inserted, so two calls restore
    // the first state.
    if (!ids.erase(key)) ids.insert(key);
    storeSavedIDs(std::move(ids));
}

std::optional<WebGameEntry> WebGameBrowserController::addCustomBookmark(const QString& title, const QString& rawURL,
                                                                        WebGameGenre genre) {
    const auto url = normalizeURL(rawURL);
    if (!url) return std::nullopt;
    const QString trimmedTitle = title.trimmed();
    // The id takes the first eight hex digits of a random UUID, in the form "custom-1A2B3C4D".
    // Addresses are not compared, so bookmarking one twice makes two entries.
    WebGameEntry entry{"custom-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().left(8).toStdString(),
                       (trimmedTitle.isEmpty() ? hostOrWhole(*url) : trimmedTitle).toStdString(),
                       url->toString().toStdString(),
                       genre,
                       "Custom URL",
                       false,
                       false,
                       false,
                       true,
                       true,
                       "globe",
                       "1D4ED8",
                       "0F172A",
                       "Custom bookmarked web game opened inside Tolvane's ad-blocked browser.",
                       true};
    std::vector<WebGameEntry> entries = savedLists_.customEntries();
    // New bookmarks go to the front, which also makes the newest one win in openRawURL when two
    // share an address.
    entries.insert(entries.begin(), entry);
    savedLists_.storeCustomEntries(std::move(entries));
    emit customEntriesChanged();
    std::set<std::string> ids = savedLists_.savedIDs();
    ids.insert(entry.id);
    storeSavedIDs(std::move(ids));
    return entry;
}

// The id leaves both lists, so no saved id is left pointing at a missing bookmark. If that
// bookmark is open it stays open, since activeEntry_ is a copy.
void WebGameBrowserController::removeCustomBookmark(const QString& id) {
    const std::string key = id.toStdString();
    std::vector<WebGameEntry> entries = savedLists_.customEntries();
    std::erase_if(entries, [&key](const WebGameEntry& entry) { return entry.id == key; });
    savedLists_.storeCustomEntries(std::move(entries));
    emit customEntriesChanged();
    std::set<std::string> ids = savedLists_.savedIDs();
    ids.erase(key);
    storeSavedIDs(std::move(ids));
}

// The preset is set before the values because each setter's graphicsChanged also announces the
// preset. The batch flag must be cleared before the last call, or that call would return without
// running the script: five changes, one run.
void WebGameBrowserController::applyPreset(WebGraphicsPreset preset) {
    isBatchUpdatingGraphics_ = true;
    graphicsPreset_ = preset;
    const PresetLook look = lookOf(preset);
    setBrightness(look.brightness);
    setContrast(look.contrast);
    setSaturation(look.saturation);
    setPixelSharpness(look.pixelSharpness);
    setCrtScanlines(look.crtScanlines);
    isBatchUpdatingGraphics_ = false;
    applyGraphicsAndFocusScript();
}

void WebGameBrowserController::applyPresetNamed(const QString& name) {
    if (const auto preset = webGraphicsPreset(name.toStdString())) applyPreset(*preset);
}

void WebGameBrowserController::loadTypedAddress(const QString& typed) {
    if (const auto url = normalizeURL(typed)) load(*url);
}

// The focus and mute changes are batched too, and applyPreset then runs the script once for
// everything.
void WebGameBrowserController::resetGraphics() {
    isBatchUpdatingGraphics_ = true;
    setZoomScale(1.0);
    setGameFocusMode(false);
    setMuteAudio(false);
    isBatchUpdatingGraphics_ = false;
    applyPreset(WebGraphicsPreset::native);
}

QString WebGameBrowserController::buildGraphicsAndCleanerJS() const {
    pagescripts::PageLook look;
    look.brightness = brightness_;
    look.contrast = contrast_;
    look.saturation = saturation_;
    look.pixelSharpness = pixelSharpness_;
    look.crtScanlines = crtScanlines_;
    look.gameFocusMode = gameFocusMode_;
    look.muteAudio = muteAudio_;
    look.adBlockerEnabled = adBlockerEnabled_;
    return QString::fromStdString(pagescripts::graphicsAndCleanerScript(look));
}

void WebGameBrowserController::applyGraphicsAndFocusScript() {
    if (isBatchUpdatingGraphics_ || !surface_) return;
    // The script answers later, possibly after this object is gone, so the callback checks a weak
    // pointer instead of capturing this.
    QPointer<WebGameBrowserController> self(this);
    surface_->runJavaScript(buildGraphicsAndCleanerJS(), [self](const QVariant& result) {
        if (!self) return;
        // Script numbers arrive as doubles; only a whole number is a count.
        const int type = result.typeId();
        if (type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::LongLong) return;
        const double value = result.toDouble();
        // 12.0 is taken as 12, while -1 and 12.5 are ignored. NaN passes the first two tests but
        // differs from its own floor, so it is dropped as well. The upper limit keeps the cast
        // within int.
        if (value < 0 || value > 1e9 || value != std::floor(value)) return;
        self->hiddenAdElementsCount_ = static_cast<int>(value);
        emit self->hiddenAdElementsCountChanged();
    });
}

void WebGameBrowserController::setLoading(bool loading) {
    isLoading_ = loading;
    emit loadingChanged();
}

void WebGameBrowserController::setLoadProgress(double progress) {
    loadProgress_ = progress;
    emit loadingChanged();
}

void WebGameBrowserController::setNavigationState(bool canGoBack, bool canGoForward) {
    canGoBack_ = canGoBack;
    canGoForward_ = canGoForward;
    emit navigationStateChanged();
}

void WebGameBrowserController::showPageTitle(const QString& title) {
    if (title.isEmpty() || title == currentTitle_) return;
    currentTitle_ = title;
    emit currentTitleChanged();
}

// Follows redirects and links inside the page. It must not go through load(), which would ask the
// surface to load the address it has just reported.
void WebGameBrowserController::showPageURL(const QUrl& url) {
    if (url.isEmpty() || url.scheme() == QStringLiteral("about")) return;
    if (url.toString() != addressText_ || url.host() != currentHost_) setAddress(url);
    const bool secure = url.scheme() == QStringLiteral("https");
    if (secure == isSecureConnection_) return;
    isSecureConnection_ = secure;
    emit isSecureConnectionChanged();
}

// The loading state is cleared first, since a dead renderer may not report an end. Blank pages
// return before takeReload, so they don't use up the allowance.
void WebGameBrowserController::rendererCrashed() {
    setLoading(false);
    setLoadProgress(0.0);
    if (!activeEntry_ || !surface_) return;
    const QUrl url = surface_->url();
    if (url.isEmpty() || url.scheme() == QStringLiteral("about")) return;
    if (crashReloads_.takeReload()) surface_->reload();
}

// Counts for the current session only: open and closeBrowserSession set it back to 0.
void WebGameBrowserController::countBlockedPopup() {
    ++blockedPopupsCount_;
    emit blockedPopupsCountChanged();
}

}  // namespace tolvane::app::webgames
