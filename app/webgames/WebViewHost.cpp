/*
 * Drives a QML web view for the browser controller and reports the view's state back. Commands
 * reach the view by property and method name, scripts go out as scriptRequested signals, and
 * syncState() copies the view's properties into the browser. The host attaches once the component
 * is complete and both view and browser are set, in whatever order that happens. A script with a
 * callback gets a ticket, under which scriptFinished() finds the callback again. The stall timer
 * stops a load whose progress stands still.
 */
#include "app/webgames/WebViewHost.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <QSet>

#include "app/webgames/PageScripts.h"
#include "app/webgames/RawValueTable.h"
#include "app/webgames/WebGameAdBlocker.h"

namespace tolvane::app::webgames {

namespace {

Q_LOGGING_CATEGORY(webPageConsoleLog, "tolvane.webgames.page")

// Where a page may go: the web, blank pages and the page's own data.
const QSet<QString>& allowedNavigationSchemes() {
    static const QSet<QString> schemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("about"),
                                          QStringLiteral("blob"), QStringLiteral("data")};
    return schemes;
}

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
}

// The try keeps one element's error from leaving the rest playing. The query covers the page's own
// document, not documents in its frames.
constexpr const char* kPauseMediaScript =
    "document.querySelectorAll('audio,video').forEach(function(m){try{m.pause();}catch(e){}});";

}  // namespace

WebViewHost::WebViewHost(QObject* parent) : WebPageSurface(parent) {
    // One stop is enough for a stalled load. Calling start() on a running timer begins the full
    // interval anew, which is how progress puts the stop off.
    stall_.setSingleShot(true);
    stall_.setInterval(kStallMilliseconds);
    connect(&stall_, &QTimer::timeout, this, [this] { stop(); });
}

void WebViewHost::registerQmlType() {
    qmlRegisterType<WebViewHost>("Tolvane.WebEngineHost", 1, 0, "WebViewHost");
    qmlRegisterUncreatableType<WebGameBrowserController>("Tolvane.WebEngineHost", 1, 0, "WebGameBrowserController",
                                                         QStringLiteral("The store makes the one browser."));
}

void WebViewHost::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit viewChanged();
    attachWhenReady();
}

void WebViewHost::setBrowser(WebGameBrowserController* browser) {
    if (browser_ == browser) return;
    browser_ = browser;
    emit browserChanged();
    attachWhenReady();
}

QString WebViewHost::audioHookScript() const { return qtText(pagescripts::kAudioHookScript); }
QString WebViewHost::canvasFocusScript() const { return qtText(pagescripts::kCanvasFocusScript); }
QString WebViewHost::fullScreenRequestScript() const { return qtText(pagescripts::kFullScreenRequestScript); }

void WebViewHost::componentComplete() {
    complete_ = true;
    attachWhenReady();
}

void WebViewHost::attachWhenReady() {
    // Called from each of the three places that can complete the set; a host that already is the
    // browser's surface is not attached again.
    if (complete_ && view_ && browser_ && browser_->surface() != this) browser_->attach(this);
}

bool WebViewHost::allowsNavigation(const QUrl& url) {
    // An address without a scheme passes this check. One with a scheme outside the set is refused
    // without being counted as a popup.
    if (!url.scheme().isEmpty() && !allowedNavigationSchemes().contains(url.scheme().toLower())) return false;
    if (browser_ && browser_->adBlockerEnabled() && browser_->blockPopups() && WebGameAdBlocker::isLikelyAdPopup(url)) {
        browser_->countBlockedPopup();
        return false;
    }
    return true;
}

void WebViewHost::openNewWindow(const QUrl& url, bool userInitiated) {
    // A page's script may not open windows by itself: a timer's window.open would replace the game.
    const bool refused =
        !userInitiated || (browser_ && browser_->blockPopups() && WebGameAdBlocker::isLikelyAdPopup(url));
    // Both reasons count as a blocked popup, so a window opened by a script adds to the count even
    // with popup blocking off.
    if (refused) {
        if (browser_) browser_->countBlockedPopup();
        return;
    }
    // An allowed window loads in this same view, in place of the current page. Blank, blob and
    // data addresses, which allowsNavigation() accepts, are dropped here.
    if (isWebAddress(url)) load(url);
}

QString WebViewHost::dialogTitle(const QUrl& origin) const {
    return origin.host().isEmpty() ? QStringLiteral("Web Game") : origin.host();
}

void WebViewHost::loadingChanged(bool finished, bool failed) {
    // Runs first so that after a failure the values set below have the last word over what the
    // view's properties still say.
    syncState();
    if (!browser_) return;
    if (failed) {
        stall_.stop();
        browser_->setLoading(false);
        browser_->setLoadProgress(0.0);
    } else if (finished) {
        stall_.stop();
        browser_->applyGraphicsAndFocusScript();
    }
}

void WebViewHost::syncState() {
    if (!view_ || !browser_) return;
    const bool loading = view_->property("loading").toBool();
    const int progress = view_->property("loadProgress").toInt();
    // Only changed progress restarts the timer: at 40 and then 40 again the time runs on, at 41 it
    // starts over. Other state changes during a load therefore do not put off the stop.
    if (!loading) {
        stall_.stop();
    } else if (progress != lastProgress_) {
        stall_.start();
    }
    lastProgress_ = progress;
    browser_->setLoading(loading);
    // The view counts to 100 and the browser to 1, so 45 becomes 0.45.
    browser_->setLoadProgress(progress / 100.0);
    browser_->setNavigationState(view_->property("canGoBack").toBool(), view_->property("canGoForward").toBool());
    browser_->showPageTitle(view_->property("title").toString());
    browser_->showPageURL(view_->property("url").toUrl());
}

void WebViewHost::rendererTerminated() {
    // A dead renderer makes no more progress, so a running timer would only end in a needless
    // stop().
    stall_.stop();
    if (browser_) browser_->rendererCrashed();
}

void WebViewHost::pageConsoleMessage(int level, const QString& message, int line, const QString& source) {
    constexpr int kInfoLevel = 0;
    if (level == kInfoLevel) {
        qCDebug(webPageConsoleLog).noquote() << source << line << message;
    } else {
        // A page's warnings and errors are logged at info level, so they do not read as the
        // application's own.
        qCInfo(webPageConsoleLog).noquote() << source << line << message;
    }
}

void WebViewHost::scriptFinished(int ticket, const QVariant& result) {
    const auto pending = pendingScripts_.find(ticket);
    if (pending == pendingScripts_.end()) return;
    // Moved out and erased before the call, because the callback may run another script and so
    // change pendingScripts_. It also means a ticket is answered once.
    const auto done = std::move(pending->second);
    pendingScripts_.erase(pending);
    done(result);
}

void WebViewHost::runPageScript(const QString& script) {
    if (view_) emit scriptRequested(-1, script);
}

void WebViewHost::goBack() { invokeOnView("goBack"); }
void WebViewHost::goForward() { invokeOnView("goForward"); }

void WebViewHost::invokeOnView(const char* method) {
    // The view is held as a plain item, so methods are found by name: a misspelt one fails at run
    // time, not at compile time.
    if (view_) QMetaObject::invokeMethod(view_, method);
}

QUrl WebViewHost::url() const { return view_ ? view_->property("url").toUrl() : QUrl(); }

void WebViewHost::load(const QUrl& url) {
    if (!view_) return;
    view_->setProperty("url", url);
    // Started here as well as in syncState(), so that a load whose progress never changes is
    // stopped too.
    stall_.start();
}

void WebViewHost::loadHtml(const QString& html) {
    // The empty base address gives relative links nothing to resolve against, so the HTML needs
    // absolute ones.
    if (view_) QMetaObject::invokeMethod(view_, "loadHtml", Q_ARG(QString, html), Q_ARG(QUrl, QUrl()));
}

void WebViewHost::stop() {
    stall_.stop();
    invokeOnView("stop");
}

void WebViewHost::reload() { invokeOnView("reload"); }

void WebViewHost::pauseMedia() { runPageScript(QString::fromLatin1(kPauseMediaScript)); }

void WebViewHost::setZoomFactor(double factor) {
    if (view_) view_->setProperty("zoomFactor", factor);
}

void WebViewHost::runJavaScript(const QString& script, std::function<void(const QVariant&)> done) {
    // Without a view the callback is dropped uncalled, so a caller must not depend on getting an
    // answer.
    if (!view_) return;
    if (!done) {
        emit scriptRequested(-1, script);
        return;
    }
    const int ticket = nextTicket_++;
    // Stored before the signal goes out, since a directly connected receiver may call
    // scriptFinished() before the emit returns.
    pendingScripts_.emplace(ticket, std::move(done));
    emit scriptRequested(ticket, script);
}

}  // namespace tolvane::app::webgames
