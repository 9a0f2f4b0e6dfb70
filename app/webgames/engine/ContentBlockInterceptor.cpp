/*
 * Cancels requests the blocking rules match and marks main-frame ones with a do-not-track header.
 * The engine hands a request to interceptRequest, which gets its kind from kindOf and asks the
 * shared rules for a verdict on the two URLs and that kind.
 */
#include "app/webgames/engine/ContentBlockInterceptor.h"

namespace tolvane::app::webgames {

ContentBlockInterceptor::ContentBlockInterceptor(const RequestBlocking& blocking, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), blocking_(blocking) {}

// Several engine types fold into one kind: a service worker is judged as a script, a favicon as an
// image.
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
    // An unlisted type still goes to the rules, as raw, rather than skipping them.
    default: return web::WebResourceKind::raw;
    }
}

void ContentBlockInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const auto type = info.resourceType();
    if (type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) info.setHttpHeader("DNT", "1");
    // Without a match `info` stays unblocked and the request goes on.
    if (blocking_.blocks(info.requestUrl(), info.firstPartyUrl(), kindOf(type))) info.block(true);
}

}  // namespace tolvane::app::webgames
