/*
 * Decides for each request the web engine reports whether it goes out. The setters store a matcher
 * and a switch in atomics, and interceptRequest() reads both afresh each time, so a change applies
 * from the next request on. A request is cancelled only when the switch is on, a matcher is set
 * and that matcher says so.
 */
#include "app/webgames/ContentBlockInterceptor.h"

#include "app/webgames/RegistrableDomain.h"

namespace tolvane::app::webgames {

// Several engine types fold into one kind: a worker counts as a script and a favicon as an image,
// so rules for those kinds reach them too.
web::WebResourceKind ContentBlockInterceptor::kindOf(QWebEngineUrlRequestInfo::ResourceType type) {
    switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeNavigationPreloadMainFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeNavigationPreloadSubFrame: return web::WebResourceKind::document;
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet: return web::WebResourceKind::styleSheet;
    case QWebEngineUrlRequestInfo::ResourceTypeScript:
    case QWebEngineUrlRequestInfo::ResourceTypeWorker:
    case QWebEngineUrlRequestInfo::ResourceTypeSharedWorker:
    case QWebEngineUrlRequestInfo::ResourceTypeServiceWorker: return web::WebResourceKind::script;
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeFavicon: return web::WebResourceKind::image;
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource: return web::WebResourceKind::font;
    case QWebEngineUrlRequestInfo::ResourceTypeMedia: return web::WebResourceKind::media;
    default: return web::WebResourceKind::raw;
    }
}

void ContentBlockInterceptor::setMatcher(std::shared_ptr<const web::ContentBlockMatcher> matcher) {
    matcher_.store(std::move(matcher));
}

void ContentBlockInterceptor::setBlocking(bool on) { blocking_.store(on); }

void ContentBlockInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const auto type = info.resourceType();
    // Set before the returns below, so the header goes out with blocking off or no matcher as
    // well.
    if (type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) info.setHttpHeader("DNT", "1");
    if (!blocking_.load()) return;
    // The local pointer keeps this matcher alive until the call ends, even if setMatcher() swaps
    // in another meanwhile.
    const auto matcher = matcher_.load();
    if (!matcher) return;
    const QUrl& url = info.requestUrl();
    const bool thirdParty = isThirdParty(url.host().toStdString(), info.firstPartyUrl().host().toStdString());
    if (matcher->blocks(url.toEncoded().toStdString(), thirdParty, kindOf(type))) info.block(true);
}

}  // namespace tolvane::app::webgames
